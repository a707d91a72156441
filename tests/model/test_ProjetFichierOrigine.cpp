#include "common/Construit.h"
#include "common/TestEnv.h"
#include "model/ProjetFichier.h"
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>

namespace {

QByteArray OctetsDuFichierProjet(const TProjet* p)
{
    QFile f(CheminFichierProjet(p));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first line where `b` differs from `a`, both quoted.
std::string PremiereLigneChangee(const QByteArray& a, const QByteArray& b)
{
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    qsizetype i = 0;
    while (i < la.size() && i < lb.size() && la[i] == lb[i])
        ++i;
    return "line " + std::to_string(i + 1) + ": \"" + la.value(i).toStdString() + "\" became \"" +
           lb.value(i).toStdString() + "\"";
}

// A session of the given length unit, current for the life of the object.
struct SessionPosee
{
    TempHome home;
    TSession session;
    TDataModuleQuilmo module;
    TSession* ancienne = SessionCourante;
    explicit SessionPosee(int uniteLongueur)
    {
        session.SetUniteLongueur(uniteLongueur);
        SessionCourante = &session;
    }
    ~SessionPosee() { SessionCourante = ancienne; }
};

} // namespace

TEST(ProjetFichier, ARoomsOriginKeepsItsBytesAcrossOpeningAndSaving)
{
    // The origin sits on a face, half the room's size from its centre, and the file keeps sizes with
    // two decimals: a project opened and saved again without a change keeps its bytes, whatever
    // unit its sizes were typed in.
    struct Cas
    {
        const char* quoi;
        int uniteLongueur; // 1 m, 2 ft
        double longueur, largeur, hauteur; // as typed, in that unit
        TPoint3DQuilmo cote;               // the faces the origin sits on
    };
    const Cas cas[] = {
        {"metres, the origin on a tie of the file's rounding (9.025)", 1, 18.05, 9.0, 3.0, {1.0, -1.0, -1.0}},
        {"millimetres the file does not keep", 1, 18.047, 3.009, 2.705, {1.0, 1.0, -1.0}},
        {"feet: 18.0472 m long, its origin 9.0236 m", 2, 59.21, 15.05, 9.01, {1.0, 1.0, 1.0}},
        {"feet, the origin on the negative faces", 2, 59.21, 15.05, 9.01, {-1.0, -1.0, -1.0}},
        {"feet whose half keeps its two decimals", 2, 29.53, 13.12, 9.84, {1.0, -1.0, 1.0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        SessionPosee env(c.uniteLongueur);
        auto* p = new TProjet(&env.session);
        env.session.ListeProjets().Add(p);
        // As the room page stores typed sizes.
        TLocal* l = Construit::LocalSeul(*p);
        l->SetLongueur(c.longueur);
        l->SetLargeur(c.largeur);
        l->SetHauteur(c.hauteur);
        l->SetOrigine(c.cote);
        l->ReplaceOrigine(l->Longueur_Native(), l->Largeur_Native(), l->Hauteur_Native());

        ASSERT_TRUE(env.module.SaveXmlProjet(p));
        const QByteArray ecrit = OctetsDuFichierProjet(p);
        ASSERT_TRUE(ecrit.contains("<originex>"));
        QString erreur;
        ASSERT_TRUE(OuvreProjet(p, &env.module, &erreur)) << erreur.toStdString();
        ASSERT_TRUE(env.module.SaveXmlProjet(p));
        const QByteArray relu = OctetsDuFichierProjet(p);
        EXPECT_TRUE(relu == ecrit) << PremiereLigneChangee(ecrit, relu);
        // The origin read is still on the faces it was on.
        const TLocal* lu = p->ListeBatiments()[0]->ListeLocaux()[0];
        EXPECT_EQ(lu->Origine().X > 0, c.cote.X > 0);
        EXPECT_EQ(lu->Origine().Y > 0, c.cote.Y > 0);
        EXPECT_EQ(lu->Origine().Z > 0, c.cote.Z > 0);
    }
}
