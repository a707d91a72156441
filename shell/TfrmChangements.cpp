/*
 * Shows the release notes as read-only plain text in a small dialog with one visible button. The
 * constructor leaves the memo empty: FormShow fills it, using FichierNotesDeVersion to find the
 * file, and should be called each time the notes must be read afresh.
 */
#include "shell/TfrmChangements.h"

#include "model/TSysteme.h"
#include "shell/ControlesPage.h"
#include "shell/CouleursQuilmo.h"
#include "shell/TImageBouton.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QString FichierNotesDeVersion(const QString& ressource, int langue)
{
    // Languages 1, 7 and 8 look for ChangementFr.txt first and ChangementEn.txt second; any other
    // number reverses that order, so language 2 starts with the English file.
    const bool francais = langue == 1 || langue == 7 || langue == 8;
    const QString premier = ressource + (francais ? QStringLiteral("ChangementFr.txt") : QStringLiteral("ChangementEn.txt"));
    const QString second = ressource + (francais ? QStringLiteral("ChangementEn.txt") : QStringLiteral("ChangementFr.txt"));
    if (QFile::exists(premier))
        return premier;
    if (QFile::exists(second))
        return second;
    return QString();
}

TfrmChangements::TfrmChangements(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChangements"));
    setWindowTitle(QStringLiteral("Notes de version"));
    // With CustomizeWindowHint only the listed decorations are asked for, here a title bar without
    // a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(640, 480);
    auto* l = new QVBoxLayout(this);
    FmemoChangements = new QPlainTextEdit(this);
    FmemoChangements->setObjectName(QStringLiteral("memoChangements"));
    FmemoChangements->setReadOnly(true);
    l->addWidget(FmemoChangements, 1);
    auto* pied = new QHBoxLayout();
    pied->addStretch(1);
    auto* imgCancel = new TImageBouton(QStringLiteral("imgCancel"), TPictogramme::Retour, 40, this);
    SetTag(imgCancel, 2);
    imgCancel->hide();
    auto* imgValider = new TImageBouton(QStringLiteral("imgValider"), TPictogramme::Valider, 40, this);
    SetTag(imgValider, 1);
    pied->addWidget(imgValider);
    l->addLayout(pied);
    connect(imgValider, &TImageBouton::clicked, this, &TfrmChangements::imgValiderClick);
}

void TfrmChangements::FormShow()
{
    // Emptied first, so each early return below leaves a blank memo and not the notes of an
    // earlier showing.
    FmemoChangements->clear();
    if (!SystemeCourant)
        return;
    QFile f(FichierNotesDeVersion(SystemeCourant->PathRessource(), SystemeCourant->CurrentLanguage()));
    // Notes are a courtesy: a file that cannot be read leaves the window empty, never an error.
    if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    // At most 1,048,576 bytes are read; the rest of a longer file is not shown, which bounds the
    // memory and the time the memo takes.
    QByteArray texte = f.read(1024 * 1024);
    if (texte.startsWith("\xEF\xBB\xBF"))
        texte.remove(0, 3);
    FmemoChangements->setPlainText(QString::fromUtf8(texte));
}

void TfrmChangements::imgValiderClick()
{
    accept();
}
