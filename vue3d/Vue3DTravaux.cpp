/*
 * Runs one model computation at a time on a worker thread, and keeps cameras per room for one
 * project. Lance takes the model out and starts the thread; a single closure, reached from the
 * thread's finished signal or from Attends, puts it back and reports. The cameras are a separate
 * map, emptied when a call brings a different project pointer.
 */
#include "vue3d/Vue3DTravaux.h"

#include "airflow/TGraphique.h"
#include "shell/IRouteur.h"

#include <QPointer>
#include <QThread>

#include <exception>
#include <memory>
#include <optional>

namespace {

// Closing is refused while it lives.
struct GardeFermeture
{
    GardeFermeture()
    {
        if (RouteurCourant)
            RouteurCourant->SetCanClose(false);
    }
    ~GardeFermeture()
    {
        if (RouteurCourant)
            RouteurCourant->SetCanClose(true);
    }
    // A destroyed copy would allow closing too early.
    GardeFermeture(const GardeFermeture&) = delete;
    GardeFermeture& operator=(const GardeFermeture&) = delete;
};

} // namespace

bool TravailModele::Lance(TGraphique& modele, Travail travail, Fin fin)
{
    if (FEnCours)
        return false;
    FEnCours = true;
    // Shared because std::function needs a copyable closure and the guard is not copyable.
    auto garde = std::make_shared<std::optional<GardeFermeture>>(std::in_place);
    auto pris = std::make_shared<std::unique_ptr<TGraphique>>(modele.Extrait());
    auto erreur = std::make_shared<QString>();
    TGraphique* calcule = pris->get();
    QThread* fil = QThread::create([calcule, travail, erreur] {
        try {
            travail(*calcule);
        } catch (const std::exception& e) {
            *erreur = QString::fromLocal8Bit(e.what());
            // Empty text means success, so a failure without a message becomes "?".
            if (erreur->isEmpty())
                *erreur = QStringLiteral("?");
        } catch (...) {
            *erreur = QStringLiteral("?");
        }
    });
    // Finishing: the model comes back before anyone reads it, then `fin`, then closing is allowed.
    auto termine = std::make_shared<bool>(false);
    auto finir = [this, &modele, pris, erreur, fin, garde, termine, fil]() mutable {
        // After Attends, the queued finished signal can still arrive; this makes the second call
        // do nothing.
        if (*termine)
            return;
        *termine = true;
        fil->wait();
        fil->deleteLater();
        modele.Restitue(std::move(*pris));
        FAttente = nullptr;
        struct Sortie
        {
            TravailModele* t;
            std::optional<GardeFermeture>& g;
            ~Sortie()
            {
                // Runs after `fin` and Termine, so a Lance called directly from either returns
                // false.
                t->FEnCours = false;
                g.reset();
            }
        } sortie{this, *garde};
        const QString e = *erreur;
        if (fin)
            fin(e);
        Q_EMIT Termine(e);
    };
    FAttente = finir;
    connect(fil, &QThread::finished, this, finir, Qt::QueuedConnection);
    fil->start();
    return true;
}

void TravailModele::Attends()
{
    if (FAttente) {
        // The copy keeps the closure alive when it clears FAttente.
        auto f = FAttente;
        f();
    }
}

void CamerasVue3D::ChangeProjet(const TProjet* projet)
{
    if (projet != FProjet) {
        FCameras.clear();
        FProjet = projet;
    }
}

void CamerasVue3D::Sauve(const TProjet* projet, const TLocal* local, const TCameraVue3D& camera)
{
    ChangeProjet(projet);
    if (local)
        FCameras[local] = camera;
}

std::optional<TCameraVue3D> CamerasVue3D::Lit(const TProjet* projet, const TLocal* local)
{
    // Reading counts as a change too: save under A, read under B, and A's cameras are gone.
    ChangeProjet(projet);
    const auto it = FCameras.find(local);
    if (it == FCameras.end())
        return std::nullopt;
    return it->second;
}
