#pragma once

// Plain routines shared by every subsystem: tolerant conversions, paths of the user's folders,
// the program's version, base64 of pictures and files.

#include <QByteArray>
#include <QImage>
#include <QString>

// ---- Program version, user folders -------------------------------------------------------------

// The program's file version with n numbers ("1.0.0.1" for n = 4, "1.0" for n = 2, "" for n < 1).
QString GetVersionLogiciel(int n);

// Full path of `fileName` in the per-user data folder "Quilmo3D/" (under the XDG data folder),
// creating the folder when needed; "" when the folder cannot be created.
QString GetCheminDonneesUtilisateur(const QString& fileName);

// Shell folder numbers understood by GetDossierSpecial.
constexpr int CSIDL_PERSONAL = 5;      // the user's documents
constexpr int CSIDL_APPDATA = 26;      // per-user application data (XDG data folder)
constexpr int CSIDL_LOCAL_APPDATA = 28;

// Path of a special folder with a trailing "/"; "" when the folder is unknown or unavailable.
QString GetDossierSpecial(int csidl, void* ownerWindow = nullptr);

// ---- Tolerant conversions: never throw -----------------------------------------------------------

// Optionally signed decimal integer fitting in 32 bits; 0 otherwise.
int StrToIntSecurise(const QString& s);
// ',' and '.' are both decimal separators; a text holding both, or anything else that is no
// number, reads 0. An exponent is accepted ("1,5E3").
double StrToFloatSecurise(const QString& s);
// A number (',' as separator) is True unless 0; else "true"/"false" in any case; else False.
bool StrToBoolSecurise(const QString& s);

// ---- Base64 -----------------------------------------------------------------------------------------

// PNG bytes of the picture, base64 in lines of 76 characters separated by CR LF.
QByteArray BitmapVersBase64(const QImage& image);
// Base64 of the file's bytes in the same layout; "" when the file does not exist or cannot be read.
QByteArray FichierVersBase64(const QString& path);
// Decodes base64 (characters outside the alphabet are skipped) and loads the picture in any format
// Qt reads. A text that is no picture gives a null QImage: callers check isNull().
[[nodiscard]] QImage Base64VersBitmap(const QByteArray& base64);
