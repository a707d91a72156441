// The README's list of pages is what the program has: each entry a real page of that number and form,
// and every real page listed.
#include "shell/RegistrePages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <map>

namespace
{

// "- page 8, `TfrmSaisieTerminaux`: ..." lines of the README, by page number.
std::map<int, QString> PagesDuReadme(const QString& texte)
{
    std::map<int, QString> pages;
    // MultilineOption lets ^ match at the start of each line, not just of the whole text. The dash
    // must come first, and the comma and the backquotes are required.
    static const QRegularExpression ligne(QStringLiteral("^- page (\\d+), `(\\w+)`"),
                                          QRegularExpression::MultilineOption);
    for (auto it = ligne.globalMatch(texte); it.hasNext();) {
        const auto m = it.next();
        // If a page number is listed twice, the later line replaces the earlier one.
        pages[m.captured(1).toInt()] = m.captured(2);
    }
    return pages;
}

TEST(Readme, ListsEveryRealPageAndOnlyThem)
{
    QFile f(QStringLiteral(QUILMO_SOURCE_DIR "README.md"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::map<int, QString> listees = PagesDuReadme(QString::fromUtf8(f.readAll()));
    // With an empty list the first loop below would check nothing and report no wrong entry.
    ASSERT_FALSE(listees.empty()) << "no '- page N, `Form`' line in the README";

    const auto& pages = RegistrePages::Pages();
    for (const auto& [numero, forme] : listees) {
        // The iterator is checked with an ASSERT because the next lines dereference it.
        auto it = pages.find(numero);
        ASSERT_NE(it, pages.end()) << "page " << numero << " of the README is not registered";
        EXPECT_EQ(it->second.classe, forme) << "page " << numero;
        EXPECT_FALSE(it->second.provisoire) << "page " << numero << " is a placeholder";
    }
    // The other direction: a registered page that is no placeholder must be in the list.
    for (const auto& [numero, page] : pages) {
        if (!page.provisoire) {
            EXPECT_EQ(listees.count(numero), 1u) << "page " << numero << " (" << page.classe.toStdString()
                                                 << ") is missing from the README";
        }
    }
}

TEST(Readme, ReadsTheListLines)
{
    // Of the four candidates only 8 and 11 count: page 9 is indented and page 10 lacks its comma.
    const auto pages = PagesDuReadme(QStringLiteral("intro\n- page 8, `TfrmA`: x\n  - page 9, `TfrmB`\n"
                                                    "- page 10 `TfrmC`\n- page 11, `TfrmD`: y"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages.at(8), "TfrmA");
    EXPECT_EQ(pages.at(11), "TfrmD");
}

} // namespace
