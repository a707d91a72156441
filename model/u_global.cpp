#include "model/u_global.h"

bool ModeSelectionRapide = false;
bool DimensionsLocalModifiees = false;
bool AfficherOreille = false;
bool ImpressionVrEnCours = false;
int NumUniteSelectionnee = -1;
int NumInterditSelectionne = -1;
TDrapeauEtPoint3D CameraVue3DSauvegardee;
QStringList ListeNoireOptionsParDefaut;
