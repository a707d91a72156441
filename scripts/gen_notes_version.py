#!/usr/bin/env python3
"""Writes the release notes of this version, "ChangementFr.txt" and "ChangementEn.txt" (UTF-8, CR LF),
into the resource folder. The settings page shows them, and so does the first start after an update."""
import os
import sys

NOTES = {
    "ChangementFr.txt": [
        "Quilmo 3D - notes de version",
        "",
        "Version 1.0",
        "- Projets, bâtiments et locaux dans l'arbre du projet, avec duplication, déplacement et suppression.",
        "- Description du local : dimensions, débits, températures, marges de la zone d'occupation.",
        "- Jets d'air en hiver et en été en 3D, vitesse résiduelle dans la zone d'occupation.",
        "- Rapport PDF du projet et fichier de devis.",
        "- Paramètres : pays et langue, unités, vérification des mises à jour.",
        "- Les valeurs saisies qui ne se lisent pas sont signalées en rouge et ne sont jamais enregistrées.",
    ],
    "ChangementEn.txt": [
        "Quilmo 3D - release notes",
        "",
        "Version 1.0",
        "- Projects, buildings and rooms in the project tree, with duplicate, move and delete.",
        "- Room description: dimensions, flows, temperatures, margins of the occupied zone.",
        "- Winter and summer air jets in 3D, residual velocity in the occupied zone.",
        "- PDF report of the project and quote file.",
        "- Settings: country and language, units, update check.",
        "- Typed values that do not read are framed in red and never stored.",
    ],
}


def main():
    dossier = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Ressource")
    for nom, lignes in NOTES.items():
        with open(os.path.join(dossier, nom), "w", encoding="utf-8", newline="\r\n") as f:
            f.write("\n".join(lignes) + "\n")


if __name__ == "__main__":
    main()
