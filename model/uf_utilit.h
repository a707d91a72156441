#pragma once

// Plain routines shared by every subsystem: tolerant conversions, paths of the user's folders,
// the program's version, base64 of pictures and files.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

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

// ---- Reals ----------------------------------------------------------------------------------------

// |x| < 1e-17; NaN counts as zero (a value that was never computed must not pass as "set").
bool IsZeroEps(double x);
// |x| < 0.001 (one millimetre in metres); NaN counts as zero.
bool IsZeroMilli(double x);
// Smallest / largest of four reals: start from a, then b, c and d each replace the result when
// strictly smaller (larger).
double Min4(double a, double b, double c, double d);
double Max4(double a, double b, double c, double d);
double MmToM(double x);
// x to n decimals: nearest integer of x * 10^n with ties to even, divided by 10^n; 0 when that fails
// (NaN, infinity, out of the 64-bit range).
double ArrondiDecimales(int n, double x);
// Binomial coefficient C(n, k) for 0 <= k <= n, taken to the nearest integer; 0 for k < 0.
qint64 Combinaison(int n, int k);
// 0 when x <= 0.01; else kC * Ak^kA / x^kB, multiplied by 2 * Vt when pFlag is false.
double RapportPuissances(bool pFlag, double x, double Ak, double Vt, double kA, double kB, double kC);

// ---- Cells of ';'-separated text tables -----------------------------------------------------------

// Fields of the line cut at every ';': empty fields kept, a final ';' gives a final empty field,
// an empty line gives an empty list. No quoting, no trimming.
QStringList SplitPointVirgule(const QString& line);
// Field n (from 1) of the line; "" when the line has fewer than n fields.
QString GetChampCsv(int n, const QString& line);
// Exactly n cells: each of the first n - 1 is the text before the next ';' of what remains of the
// line (that text and its ';' are then consumed; without a ';' left the cell is empty and nothing
// is consumed); the last cell is the rest of the line, further ';' included.
QStringList SplitCsvColumns(const QString& line, int n);
int StrCharCount(const QString& s, QChar c);

// Tolerant reading of a number or of a simple formula, whatever the locale; never throws, 0 on any
// error. ',' and '.' are decimal separators. "12abc" reads 12. With '*', '/', or a '+'/'-' that is
// not an exponent sign, the text is a formula evaluated strictly left to right ("2+3*4" is 20,
// "-5" is -5, "1/0" is 0). Catalogues rely on "2*1e-3" reading 2: the sign after 'e' ends the
// formula, and the whole text is then read as one number.
double StrToFloatCsv(const QString& s);
// StrToFloatCsv truncated toward zero; 0 outside the int range.
int StrToIntCsv(const QString& s);
// StrToIntCsv(s) > 0.
bool StrToBoolCsv(const QString& s);
QString BoolToCsv(bool b);
// Decimal text of i; "" when i <= 0 (an unset code leaves the cell empty).
QString IntToCsv(int i);
// "" when x is zero (IsZeroEps, NaN included); else FormatReel(n, x).
QString FloatToCsv(int n, double x);

// ---- Numbers for people ------------------------------------------------------------------------------

// Fixed form with n decimals and trailing zeros removed ("2,5"); above 1e6 or below 1e-5 in absolute
// value (and not zero) the scientific form with two decimals ("1,23E+006", "1,2E-006").
QString FormatReel(int n, double x);
// Drops the trailing zeros of the decimal part (and a separator left alone) of a formatted number;
// an exponent part stays: "100,50" -> "100,5", "100,00" -> "100", "1,50E+003" -> "1,5E+003".
void SupprimeZerosFinaux(QString& s);
// "" for NaN; else the shortest text (15 significant digits at most) of ArrondiDecimales(n, x).
QString FloatToStrArrondi(int n, double x);
