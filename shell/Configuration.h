#pragma once

// Addresses the program opens or shows.
inline constexpr char kAdresseSiteFabricant[] = "https://www.orvan.example/";
inline constexpr char kAdresseCad[] = "https://cad.orvan.example/";
// Folder of the user's documents that holds the project backup and where file dialogs start.
inline constexpr char kDossierDocuments[] = "Quilmo 3D";
inline constexpr char kNomArchiveSauvegarde[] = "backup_projets_quilmo_3d.zip";
