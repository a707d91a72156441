#pragma once

// Small RAII helpers for the session and project tests: each test builds the globals it needs and
// gets the previous ones back at the end.

#include "model/IFenetrePrincipale.h"
#include "model/MessagesTraduits.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "platform/Base64.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <utility>

// The bytes of a file, empty when it cannot be read.
inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size()) << path.toStdString();
}

// A small picture of one colour, as base64 text of its PNG bytes.
inline QByteArray VisuelUni(int largeur, int hauteur)
{
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return BitmapVersBase64(image);
}

// Names of the child elements, in document order.
inline QStringList ChildNames(pugi::xml_node n)
{
    QStringList names;
    for (pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element)
            names << QString::fromUtf8(c.name());
    return names;
}

// SessionCourante and SystemeCourant for the life of the object.
class ScopedSession
{
public:
    ScopedSession() : FOldSession(SessionCourante), FOldSysteme(SystemeCourant), FOldFlag(AfficherNotesDeVersion)
    {
        SessionCourante = FSession.get();
        SystemeCourant = FSysteme.get();
        AfficherNotesDeVersion = false;
    }
    ~ScopedSession()
    {
        SessionCourante = FOldSession;
        SystemeCourant = FOldSysteme;
        AfficherNotesDeVersion = FOldFlag;
    }
    ScopedSession(const ScopedSession&) = delete;
    ScopedSession& operator=(const ScopedSession&) = delete;

    TSession* Session() const { return FSession.get(); }
    TSysteme* Systeme() const { return FSysteme.get(); }

private:
    std::unique_ptr<TSession> FSession = std::make_unique<TSession>();
    std::unique_ptr<TSysteme> FSysteme = std::make_unique<TSysteme>();
    TSession* FOldSession;
    TSysteme* FOldSysteme;
    bool FOldFlag;
};

// One message text set for the life of the object.
class ScopedMessage
{
public:
    ScopedMessage(QString& message, const QString& texte) : FMessage(message), FOld(message) { FMessage = texte; }
    ~ScopedMessage() { FMessage = FOld; }
    ScopedMessage(const ScopedMessage&) = delete;
    ScopedMessage& operator=(const ScopedMessage&) = delete;

private:
    QString& FMessage;
    QString FOld;
};

// A main window that records what the model asks of it; installed as FenetrePrincipale.
class FenetreEnregistreuse : public IFenetrePrincipale
{
public:
    FenetreEnregistreuse() : FOld(FenetrePrincipale) { FenetrePrincipale = this; }
    ~FenetreEnregistreuse() override { FenetrePrincipale = FOld; }

    int ClientWidth() const override { return Width; }
    int ClientHeight() const override { return Height; }
    int Top() const override { return TopValue; }
    int Left() const override { return LeftValue; }
    void SetClientWidth(int v) override { Width = v; }
    void SetClientHeight(int v) override { Height = v; }
    void AfficheProjetDansTree(TProjet* pProjet) override
    {
        Appels << QStringLiteral("AfficheProjetDansTree");
        DernierProjet = pProjet;
    }
    void UpdateProjetDansTree(TProjet* pObjet, int pTypeSelection) override
    {
        Appels << QStringLiteral("UpdateProjetDansTree(projet,%1)").arg(pTypeSelection);
        DernierProjet = pObjet;
    }
    void UpdateProjetDansTree(TLocal*, int pTypeSelection) override
    {
        Appels << QStringLiteral("UpdateProjetDansTree(local,%1)").arg(pTypeSelection);
    }

    int Width = 1000;
    int Height = 700;
    int TopValue = 30;
    int LeftValue = 40;
    QStringList Appels;
    TProjet* DernierProjet = nullptr;

private:
    IFenetrePrincipale* FOld;
};
