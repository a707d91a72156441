#pragma once

// Page 6, the settings: the system's country and language, the display unit of seven quantities,
// the Vk-below-2-m/s switch, the automatic update check, a check by hand with the status of the last
// one, and the release notes. Every change goes to the session or the system at once; the OK
// picture goes back to the page that opened the settings.

#include "shell/TPageBase.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;

// The seven unit combos, in the order the page fills them; the Tag of each is its index + 1.
enum class TUniteParametre
{
    Temperature = 1,
    Longueur,
    PetiteLongueur,
    Debit,
    Pression,
    Surface,
    Vitesse,
};

class TfrmParametres : public TPageBase
{
    Q_OBJECT
public:
    TfrmParametres();
    ~TfrmParametres() override;

    void InitForm() override;

    void cbCountryChange();
    void cbPreferencesUnitsChange(QComboBox* sender);
    void checkMajChange();
    void checkDebloquerVkInf2msChange();
    void DownloadClick();
    void NotesDeVersionClick();
    // Tag 1 (OK) or 2 (Cancel): back to the previous page, every change kept.
    void imgImageClick(int tag);

private:
    void InitComboUnite(TUniteParametre u);
    void AfficheStatutMaj();

    QComboBox* FcbCountry = nullptr;
    std::array<QComboBox*, 8> FCombos{}; // indexed by TUniteParametre
    QCheckBox* FcheckDebloquerVkInf2ms = nullptr;
    QCheckBox* FcheckMaj = nullptr;
    QLabel* FlbStatusMaj = nullptr;
};

extern TfrmParametres* frmParametres;

// The codes a unit combo offers, in order, with their labels.
QList<QPair<int, QString>> CodesUnite(TUniteParametre u);
// The session's unit code of a quantity, and its change (a code outside the quantity's codes, or -1
// of a combo left without selection, is never written).
int UniteSession(TUniteParametre u);
bool SetUniteSession(TUniteParametre u, int code);
