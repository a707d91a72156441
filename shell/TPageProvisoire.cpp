#include "shell/TPageProvisoire.h"

#include "shell/CouleursQuilmo.h"
#include "shell/IRouteur.h"
#include "shell/RegistrePages.h"
#include "shell/TImageBouton.h"
#include "shell/TablePages.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TPageProvisoire::TPageProvisoire(int numero)
    : TPageBase(QString::fromLatin1(DescriptionPage(numero) ? DescriptionPage(numero)->forme : "frmInconnue")),
      FNumero(numero)
{
    const TDescriptionPage* d = DescriptionPage(numero);
    auto* l = new QVBoxLayout(lyParent());
    l->setContentsMargins(40, 30, 40, 30);
    l->setSpacing(16);

    auto* lbTitre = new QLabel(QString::fromUtf8(d ? d->titre : "?"), lyParent());
    lbTitre->setObjectName(QStringLiteral("lbTitrePage"));
    lbTitre->setStyleSheet(QStringLiteral("font-size: 22pt; color: %1;").arg(CouleursQuilmo::Accent.name()));
    l->addWidget(lbTitre);

    // The class name is no text to translate: a dynamic-less, unnamed label.
    auto* lbClasse = new QLabel(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(d ? d->classe : "?")).arg(numero),
                                lyParent());
    lbClasse->setStyleSheet(QStringLiteral("color: %1;").arg(CouleursQuilmo::Secondaire.name()));
    l->addWidget(lbClasse);

    auto* lbProvisoire = new QLabel(QStringLiteral("Cette page sera construite prochainement."), lyParent());
    lbProvisoire->setObjectName(QStringLiteral("lbProvisoire"));
    lbProvisoire->setStyleSheet(QStringLiteral("color: %1;").arg(CouleursQuilmo::Texte.name()));
    l->addWidget(lbProvisoire);

    if (numero == 1) {
        // Home: a way to every page.
        auto* grille = new QGridLayout();
        int i = 0;
        for (const TDescriptionPage& p : TablePages) {
            if (p.numero <= 1)
                continue;
            auto* bt = new QPushButton(QString::fromUtf8(p.titre), lyParent());
            bt->setObjectName(QStringLiteral("btPage%1").arg(p.numero, 2, 10, QLatin1Char('0')));
            bt->setCursor(Qt::PointingHandCursor);
            const int n = p.numero;
            connect(bt, &QPushButton::clicked, this, [n] {
                if (RouteurCourant)
                    RouteurCourant->AfficheForm(n, false);
            });
            grille->addWidget(bt, i / 3, i % 3);
            ++i;
        }
        l->addLayout(grille);
    } else if (numero > 1) {
        auto* imgRetour = new TImageBouton(QStringLiteral("imgRetour"), TPictogramme::Retour, 32, lyParent());
        imgRetour->setToolTip(QStringLiteral("Retour"));
        connect(imgRetour, &TImageBouton::clicked, this, [] {
            if (RouteurCourant)
                RouteurCourant->GoBack();
        });
        l->addWidget(imgRetour, 0, Qt::AlignLeft);
    }
    l->addStretch(1);
}

void TPageProvisoire::InitForm()
{
    ++FNbInitForm;
}

// One placeholder per page number but the loading page, which is the shell's own.
namespace
{
const bool placeholdersEnregistres = [] {
    for (const TDescriptionPage& d : TablePages) {
        if (d.numero == 0)
            continue;
        const int n = d.numero;
        EnregistrePage(n, d.classe, [n]() -> TPageBase* { return new TPageProvisoire(n); }, true);
    }
    return true;
}();
} // namespace
