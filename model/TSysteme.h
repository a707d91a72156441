#pragma once

#include <QString>

// Folder paths of the program and the current country and language. One instance, SystemeCourant.
// Every path ends with "/".
class TSysteme
{
public:
    TSysteme();
    ~TSysteme();

    int CurrentLanguage() const { return FCurrentLanguage; }
    void SetCurrentLanguage(int v) { FCurrentLanguage = v; }
    int CurrentCountry() const { return FCurrentCountry; }
    void SetCurrentCountry(int v) { FCurrentCountry = v; }
    const QString& PathExe() const { return FPathExe; }
    void SetPathExe(const QString& v) { FPathExe = v; }
    const QString& PathRessource() const { return FPathRessource; }
    void SetPathRessource(const QString& v) { FPathRessource = v; }
    const QString& PathBaseTech() const { return FPathBaseTech; }
    void SetPathBaseTech(const QString& v) { FPathBaseTech = v; }
    const QString& PathTraduction() const { return FPathTraduction; }
    void SetPathTraduction(const QString& v) { FPathTraduction = v; }
    const QString& PathImage() const { return FPathImage; }
    void SetPathImage(const QString& v) { FPathImage = v; }
    const QString& PathImageCatalogueQuilmo() const { return FPathImageCatalogueQuilmo; }
    void SetPathImageCatalogueQuilmo(const QString& v) { FPathImageCatalogueQuilmo = v; }
    const QString& PathImageFicheDim() const { return FPathImageFicheDim; }
    void SetPathImageFicheDim(const QString& v) { FPathImageFicheDim = v; }
    const QString& PathPdf() const { return FPathPdf; }
    void SetPathPdf(const QString& v) { FPathPdf = v; }
    const QString& PathAide() const { return FPathAide; }
    void SetPathAide(const QString& v) { FPathAide = v; }

    // Sets every path from the program's folder: the resource folder "Ressource/" beside the
    // program, unless the environment variable QUILMO3D_RESSOURCE names another one (tests,
    // packaging), and its six sub-folders below it.
    void InitChemins(const QString& pathExe);

private:
    int FCurrentLanguage = -1;
    int FCurrentCountry = -1;
    QString FPathExe;
    QString FPathRessource;
    QString FPathBaseTech;
    QString FPathTraduction;
    QString FPathImage;
    QString FPathImageCatalogueQuilmo;
    QString FPathImageFicheDim;
    QString FPathPdf;
    QString FPathAide;
};

extern TSysteme* SystemeCourant;

// Joins a folder and a name, inserting "/" only when the folder does not already end with one.
QString JoinPath(const QString& folder, const QString& name);
