#!/usr/bin/env python3
"""Writes Ressource/Applications_Vt_Nr.csv: for each of the 13 room types, its label in twelve
languages and the recommended terminal velocity (m/s), noise rating and sound level (dB(A)).

The values are our own design guidance: quiet, low-velocity rooms (bedrooms, lecture theatres) get
0.15-0.20 m/s and NR 25; halls where people move and noise is high accept more."""
import argparse
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# type, Vt m/s, NR, dB(A), labels FR EN DE NL ES IT RU DK NO SE FI PL
ROOMS = [
    (1, "0,35", 40, 45, ["Aéroport - Gare", "Airport - Station", "Flughafen - Bahnhof", "Luchthaven - Station",
                         "Aeropuerto - Estación", "Aeroporto - Stazione", "Аэропорт - Вокзал", "Lufthavn - Station",
                         "Flyplass - Stasjon", "Flygplats - Station", "Lentoasema - Rautatieasema",
                         "Lotnisko - Dworzec"]),
    (2, "0,20", 25, 30, ["Amphithéâtre", "Lecture theatre", "Hörsaal", "Collegezaal", "Anfiteatro", "Anfiteatro",
                         "Амфитеатр", "Auditorium", "Auditorium", "Hörsal", "Luentosali", "Amfiteatr"]),
    (3, "0,20", 35, 40, ["Bureaux", "Offices", "Büros", "Kantoren", "Oficinas", "Uffici", "Офисы", "Kontorer",
                         "Kontorer", "Kontor", "Toimistot", "Biura"]),
    (4, "0,15", 25, 30, ["Chambre d'hôpital", "Hospital room", "Krankenzimmer", "Ziekenhuiskamer",
                         "Habitación de hospital", "Camera d'ospedale", "Больничная палата", "Sygehusstue",
                         "Sykehusrom", "Sjukhusrum", "Sairaalahuone", "Sala szpitalna"]),
    (5, "0,15", 25, 30, ["Chambre d'hôtes", "Guest room", "Gästezimmer", "Gastenkamer", "Habitación de huéspedes",
                         "Camera per ospiti", "Гостевая комната", "Gæsteværelse", "Gjesterom", "Gästrum",
                         "Vierashuone", "Pokój gościnny"]),
    (6, "0,25", 40, 45, ["Commerces de proximité", "Local shops", "Einzelhandel", "Buurtwinkels",
                         "Comercios de proximidad", "Negozi di vicinato", "Магазины у дома", "Nærbutikker",
                         "Nærbutikker", "Närbutiker", "Lähikaupat", "Sklepy osiedlowe"]),
    (7, "0,30", 45, 50, ["Grandes surfaces", "Large stores", "Großflächenhandel", "Grootwinkels",
                         "Grandes superficies", "Grandi superfici", "Крупные магазины", "Varehuse", "Varehus",
                         "Varuhus", "Tavaratalot", "Wielkie sklepy"]),
    (8, "0,20", 45, 50, ["Piscines", "Swimming pools", "Schwimmbäder", "Zwembaden", "Piscinas", "Piscine",
                         "Бассейны", "Svømmehaller", "Svømmehaller", "Simhallar", "Uimahallit", "Baseny"]),
    (9, "0,25", 40, 45, ["Restaurant", "Restaurant", "Restaurant", "Restaurant", "Restaurante", "Ristorante",
                         "Ресторан", "Restaurant", "Restaurant", "Restaurang", "Ravintola", "Restauracja"]),
    (10, "0,20", 35, 40, ["Salle d'attente", "Waiting room", "Wartezimmer", "Wachtkamer", "Sala de espera",
                          "Sala d'attesa", "Зал ожидания", "Venteværelse", "Venterom", "Väntrum", "Odotushuone",
                          "Poczekalnia"]),
    (11, "0,20", 30, 35, ["Salle de classe", "Classroom", "Klassenzimmer", "Klaslokaal", "Aula",
                          "Aula scolastica", "Учебный класс", "Klasseværelse", "Klasserom", "Klassrum",
                          "Luokkahuone", "Sala lekcyjna"]),
    (12, "0,20", 30, 35, ["Salle de réunion", "Meeting room", "Besprechungsraum", "Vergaderzaal",
                          "Sala de reuniones", "Sala riunioni", "Переговорная", "Mødelokale", "Møterom",
                          "Mötesrum", "Kokoushuone", "Sala konferencyjna"]),
    (13, "0,35", 45, 50, ["Salle de sport", "Sports hall", "Sporthalle", "Sporthal", "Pabellón deportivo",
                          "Palestra", "Спортивный зал", "Idrætshal", "Idrettshall", "Idrottshall", "Liikuntasali",
                          "Hala sportowa"]),
]

HEADER = ("IdLocal;Libelle_FR;Vt;NR;NiveaudBA;Libelle_EN;Libelle_DE;Libelle_NL;Libelle_ES;Libelle_IT;"
          "Libelle_RU;Libelle_DK;Libelle_NO;Libelle_SE;Libelle_FI;Libelle_PL")


def main():
    ap = argparse.ArgumentParser(description="Writes Applications_Vt_Nr.csv of the demo resource folder.")
    ap.add_argument("--out", default=os.path.join(ROOT, "Ressource"),
                    help="resource folder to write (default: %(default)s)")
    args = ap.parse_args()
    lines = [HEADER]
    for idl, vt, nr, dba, lab in ROOMS:
        assert len(lab) == 12
        lines.append(";".join([str(idl), lab[0], vt, str(nr), str(dba)] + lab[1:]))
    path = os.path.join(args.out, "Applications_Vt_Nr.csv")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8-sig", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    main()
