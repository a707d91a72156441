#pragma once

// Report pictures of one colour, for the tests that print without OpenGL (the report command's and
// the print panel's on the real window).

#include "reports/ImagesRapport.h"

#include <QImage>

#include <memory>

class ImagesUnies : public IFabriqueImages
{
public:
    // Counted outside: the report owns and frees the maker.
    explicit ImagesUnies(std::shared_ptr<int> appels = std::make_shared<int>(0)) : FAppels(std::move(appels)) {}
    QImage ImageNumerotee(const TProjet&, const TLocal&) override { return Image(); }
    QImage ImageVue(const TProjet&, const TLocal&, int, VueRapport) override { return Image(); }

private:
    std::shared_ptr<int> FAppels;
    QImage Image()
    {
        ++*FAppels;
        QImage i(72, 40, QImage::Format_RGB32);
        i.fill(Qt::darkCyan);
        return i;
    }
};
