#pragma once

// Plain routines shared by every subsystem, without state: tolerant conversions and the cells of the
// ';'-separated tables, numbers written for people, paths of the user's folders, the program's
// version, base64 of pictures and files, small file services, geometry of the room and the jets,
// sound levels, the rules between a product and the selection criteria.

#include "model/uf_utilit_octaves.h"
#include "model/u_geometrie.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QObject;
class TBaseDiffuseur;
class TBaseTerminalLigne;
struct TSelection;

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

// |x| < 1e-17; NaN counts as zero.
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

// ---- Geometry (metres; the 2D routines use X and Y only) ------------------------------------------

double Distance2D(const TMyPoint3D& A, const TMyPoint3D& B);
double Distance3D(const TMyPoint3D& A, const TMyPoint3D& B);
// A - B.
TMyPoint3D Vecteur3D(const TMyPoint3D& A, const TMyPoint3D& B);
double ProduitScalaire3D(const TMyPoint3D& u, const TMyPoint3D& v);
TMyPoint3D ProduitVectoriel3D(const TMyPoint3D& u, const TMyPoint3D& v);
// Beware the sense of the answer: true (v unchanged) when v is the null vector (1e-17); otherwise
// v becomes v / |v| and the answer is false.
bool Normalise3D(TMyPoint3D& v);
// Every component (every difference) zero within 1e-17.
bool IsVecteurNul(const TMyPoint3D& v);
bool PointsEgaux3D(const TMyPoint3D& A, const TMyPoint3D& B);
// A + (B - A) * d / |AB|; A when A and B coincide.
TMyPoint3D PointADistance3D(const TMyPoint3D& A, const TMyPoint3D& B, double d);
// The point at p percent of the way from A to B.
TMyPoint3D PointAPourcentage3D(const TMyPoint3D& A, const TMyPoint3D& B, double p);
// The point at distance d from A, square to AB in the XY plane, on the left of the direction A to B;
// Z is A's. A when A and B coincide in the XY plane.
TMyPoint3D PointPerpendiculaire2D(const TMyPoint3D& A, const TMyPoint3D& B, double d);
// Turns (x, y) about (cx, cy) by angle degrees: x' = cx + (x - cx) cos t + (y - cy) sin t,
// y' = cy + (y - cy) cos t - (x - cx) sin t (clockwise for a positive angle in a Y-up frame).
void RotationPoint2D(double cx, double cy, double x, double y, double angle, double& xr, double& yr);
// Angle at B of the triangle ABC in the XY plane, radians; 0 when A or C coincides with B.
double AngleEnSommet(const TMyPoint3D& A, const TMyPoint3D& B, const TMyPoint3D& C);
// Crossing point of the segments AB and CD in the XY plane (P.Z untouched). False for parallel
// or collinear segments (P untouched) and when the crossing of the lines lies off either segment
// by more than 0.001.
bool IntersectionSegments2D(const TMyPoint3D& A, const TMyPoint3D& B, const TMyPoint3D& C, const TMyPoint3D& D,
                            TMyPoint3D& P);
// Segment P0P1 against the triangle V0V1V2: -1 degenerate triangle, 0 no crossing, 1 crossing at I,
// 2 the segment lies in the triangle's plane. I is written whenever the segment meets the plane
// between P0 and P1, also when the point then falls outside the triangle.
int IntersectionSegmentTriangle3D(const TMyPoint3D& P0, const TMyPoint3D& P1, const TMyPoint3D& V0,
                                  const TMyPoint3D& V1, const TMyPoint3D& V2, TMyPoint3D& I);
// Each coordinate within [min - 0.01, max + 0.01] of the box.
bool PointDansBoite3D(const TMyPoint3D& P, const TRect3D& box);
// The boxes overlap: a corner of B2 lies in B1 (0.01 tolerance), or B2 lies inside B1 on one axis
// while covering it on another and meeting it on the third within 0.01 (a cross); with
// lesDeuxSens, the same test with the boxes swapped.
bool BoitesSeRecouvrent(const TRect3D& B1, const TRect3D& B2, bool lesDeuxSens);
// Common part of two boxes, axis by axis: [max of the mins, min of the maxes]. Boxes that do not
// overlap give a box with min above max on some axis.
TRect3D CombineBoites3D(const TRect3D& B1, const TRect3D& B2);
// (x, y) inside the polygon of the first n vertices of quad (ray casting; n clamped to 0..4).
bool PointDansPolygone2D(const std::array<TMyPoint3D, 4>& quad, int n, double x, double y);

// ---- Sound levels ------------------------------------------------------------------------------------

// A-weighting in dB at frequency f (Hz), computed from the analytic curve each time; 0 when the
// computation fails (f = 0, NaN).
double PonderationA(double f);
// Each band plus the A-weighting of its centre frequency; NaN bands stay NaN.
TBaseSpectreOctave PondereOctavesA(const TBaseSpectreOctave& spectre);
// Energetic sum of the eight bands, 10 log10(sum of 10^(L/10)); NaN when a band is NaN or the sum
// cannot be formed.
double SommeNiveauxDb(const TBaseSpectreOctave& spectre);
// Sound power spectrum of a product line for an air direction: the third-octave acoustic set of the
// line's key for that direction (supply 1 and 8, extract 3 and 4, intake 5, exhaust 6; other
// directions an empty key), raised by the line's computed dBA and summed per octave; direction 8
// adds the extract spectrum energetically. Eight zeros when the line, its results or the technical
// base are missing, and when a band cannot be computed (a level that is not a number, an overflow).
TBaseSpectreOctave GetSpectreOctaveTerminal(int sensAir, const TBaseTerminalLigne* ligne);
// value * length / 1000, halved when pMoitie (a combined diffuser shares its length between two
// outlets).
double DimensionMmVersMetres(bool pMoitie, double pValeur, double pLongueur_mm);

// ---- Files and folders (folder paths end with "/") ------------------------------------------------

// First line of a text file, Windows-1252 unless a byte-order mark says otherwise; "" when the file
// cannot be opened.
QString LirePremiereLigne(const QString& fileName);
// The same in UTF-8 (a byte-order mark still wins).
QString LirePremiereLigneUtf8(const QString& fileName);
// The file's lines in the given encoding (Auto: byte-order mark, else Windows-1252). Null for a
// file without any byte, and for a file that cannot be opened: `erreur` then receives the reason
// (and stays empty for an empty file).
std::unique_ptr<QStringList> ChargeListeDepuisFichier(const QString& fileName,
                                                      TextEncoding encoding = TextEncoding::Auto,
                                                      QString* erreur = nullptr);
// Folder of the running program.
QString GetCheminExe();
// True when the file exists and cannot be opened for reading and writing, or another process holds
// an exclusive lock on it (a viewer showing the report we want to replace); false when it does not
// exist or is free.
bool IsFichierVerrouille(const QString& fileName);
// base + nom (plain concatenation) when that folder exists or can be created, with a final "/";
// "" otherwise.
QString CreeSousDossier(const QString& base, const QString& nom);
// The folder nom in the user's documents folder, created when missing; "" when the documents folder
// is unknown or the folder cannot be created.
QString CreeDossierDocuments(void* owner, const QString& nom);
// s with each of / \ : * ? " < > | replaced by '_'.
QString NomFichierValide(const QString& s);

// ---- Product and selection rules ---------------------------------------------------------------------
// Codes: air direction 1 supply, 2 supply or extract, 3 extract, 4 transfer, 5 fresh-air intake,
// 6 exhaust, 7 intake or exhaust, 8 supply and extract; mounting 1 wall, 2 ceiling, 3 duct, 4 floor,
// 5 and 6 wall or ceiling.

// a = b; or a in {1, 3} and b in {2, 8}; or a in {5, 6} and b = 7. Not symmetric.
bool IsSensAirCompatible(int a, int b);
// a = b; or a in {1, 2} and b in {5, 6}. Not symmetric.
bool IsPositionnementCompatible(int a, int b);
// By the selection's system: 1 air-handling unit, 2 fan coil, 3 mechanical ventilation, 4 any.
bool IsSystemeCompatible(const TBaseDiffuseur* diffuseur, const TSelection& selection);
// pose: a terminal's mounting code; by the selection's mounting criterion 1 wall, 2 ceiling,
// 3 floor, 4 duct, 5 any.
bool IsPositionnementSelection(int pose, const TSelection& selection);
// utilisation: a terminal's use code; by the selection's mode 1 extract, 2 supply, 3 any,
// 4 transfer, intake and exhaust.
bool IsModeSelection(int utilisation, const TSelection& selection);
// Effective area, velocity and throw of jet 1..4 of the line's results, in that order; any other
// jet number (or a line without results) changes nothing.
void GetLtAkVkDeLigne(const TBaseTerminalLigne* ligne, int jet, double& pAk, double& vk, double& lt);

// ---- Look-ups --------------------------------------------------------------------------------------

// Translated label of room type 1..13; "" for other values.
QString GetLibelleTypeLocal(int type);
// First object below parent (depth first, in child order) whose objectName is nom exactly: sets
// trouve and returns it; null when none (trouve is then left as it was).
QObject* ChercheItemParNom(const QObject* parent, const QString& nom, bool& trouve);
