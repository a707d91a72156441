#!/usr/bin/env python3
"""Expands scripts/basetech_demo.json into the demo technical base.

Writes Ressource/BaseTech/BaseTech_*.csv and Ressource/matrice_diffuseurs_reglables.csv.
Usage: gen_basetech.py [--out RESSOURCE_DIR] [--scale N] [--check]

--scale N repeats every terminal family N times under new family ids (benchmark bases);
--check prints throw, pressure drop and sound level at the comfort flow of every line and fails
when one leaves its family's window ("plausible" in the description).
"""
import argparse
import json
import math
import os
import sys

LANGS = ["FR", "EN", "DE", "NL", "ES", "IT", "CA", "BE", "RU", "DK", "NO", "SE", "FI", "PL", "PT", "CS", "RO"]
HINT_FIELDS = ["FR", "NL", "IT", "ES", "GB", "DE", "QU", "BE", "RU", "DK", "NO", "SE", "FI", "PL", "PT", "CS", "RO"]
NB_PAYS = 16
NB_MARCHES = 3
TERMINAL_FIXED_COLUMNS = 183

# Third-octave centres, three per octave band 63 ... 8000 Hz.
TIERS = [50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000, 2500,
         3150, 4000, 5000, 6300, 8000, 10000]


def num(x, decimals=4):
    """Real in the files' own style: decimal comma, no trailing zeros."""
    if isinstance(x, int):
        return str(x)
    s = ("%." + str(decimals) + "f") % x
    s = s.rstrip("0").rstrip(".")
    if s in ("-0", ""):
        s = "0"
    return s.replace(".", ",")


def b(x):
    return "1" if x else "0"


def a_weighting(f):
    ra = (12194.0 ** 2 * f ** 4) / ((f * f + 20.6 ** 2) * math.sqrt((f * f + 107.7 ** 2) * (f * f + 737.9 ** 2))
                                    * (f * f + 12194.0 ** 2))
    return 20 * math.log10(ra) + 2.0


def spectre(peak_hz, slope_db_oct, low_slope_db_oct, ripple):
    """Relative third-octave spectrum, shifted so that its A-weighted sum is 0 dB: added to a line's
    dB(A) it gives bands whose A-weighted total is that dB(A)."""
    vals = []
    for i, f in enumerate(TIERS):
        octs = math.log2(f / peak_hz)
        v = -slope_db_oct * octs if octs > 0 else low_slope_db_oct * octs
        v += ripple * math.sin(i * 1.7)
        vals.append(v)
    total = 10 * math.log10(sum(10 ** ((v + a_weighting(f)) / 10) for v, f in zip(vals, TIERS)))
    return [round(v - total, 1) for v in vals]


ACOUSTIC_SETS = [
    # key, kind, peak Hz, slope above the peak, slope below, ripple
    ("S_QD4", "SOUFFLAGE", 400, 5.0, 3.0, 0.6),
    ("R_QD4", "REPRISE", 315, 5.5, 3.0, 0.5),
    ("S_VTX", "SOUFFLAGE", 500, 4.5, 2.5, 0.7),
    ("S_LDW", "SOUFFLAGE", 250, 5.0, 2.0, 0.5),
    ("S_HLX", "SOUFFLAGE", 200, 4.0, 2.0, 0.8),
    ("S_FTR", "SOUFFLAGE", 630, 4.0, 3.0, 0.6),
    ("S_LIN", "SOUFFLAGE", 800, 3.5, 3.0, 0.5),
    ("R_ASP", "REPRISE", 250, 5.5, 2.5, 0.4),
    ("S_JTO", "SOUFFLAGE", 315, 4.0, 1.5, 0.7),
    ("R_GEN", "REPRISE", 315, 5.0, 2.5, 0.5),
    ("A_GEN", "AIRNEUF", 250, 5.0, 2.0, 0.5),
    ("J_GEN", "REJET", 250, 4.5, 2.0, 0.5),
    ("ATT_STD", "ATTENUATION", 1000, 2.0, 4.0, 0.3),
]

HINTS = {
    1: {"FR": "Diffuseur carré à quatre voies pour plafond, soufflage ou reprise, noyau démontable.",
        "GB": "Square four-way ceiling diffuser for supply or extract, removable core.",
        "DE": "Quadratischer Vierwege-Deckendiffusor für Zu- oder Abluft, abnehmbarer Kern.",
        "NL": "Vierkant vierweg plafondrooster voor toe- of afvoer, uitneembare kern.",
        "ES": "Difusor cuadrado de techo de cuatro vías, impulsión o retorno.",
        "IT": "Diffusore quadrato a quattro vie per soffitto, mandata o ripresa.",
        "RU": "Квадратный четырёхсторонний потолочный диффузор для притока или вытяжки, съёмный сердечник.",
        "DK": "Kvadratisk 4-vejs loftsdiffusor til indblæsning eller udsugning, aftagelig kerne.",
        "NO": "Kvadratisk fireveis takdiffusor for tilluft eller avtrekk, avtakbar kjerne.",
        "SE": "Kvadratisk fyrvägs takdiffusor för tilluft eller frånluft, avtagbar kärna.",
        "FI": "Neliskulmainen nelisuuntainen kattohajotin tulo- tai poistoilmalle, irrotettava keskiosa.",
        "PL": "Kwadratowy czterokierunkowy dyfuzor sufitowy do nawiewu lub wywiewu, wyjmowany rdzeń."},
    2: {"FR": "Diffuseur à jet tourbillonnaire, fort taux d'induction, hauteurs de 2,6 à 4 m.",
        "GB": "Swirl diffuser with high induction for ceilings from 2.6 to 4 m.",
        "DE": "Dralldurchlass mit hoher Induktion für Raumhöhen von 2,6 bis 4 m.",
        "NL": "Wervelrooster met hoge inductie voor plafondhoogtes van 2,6 tot 4 m.",
        "ES": "Difusor rotacional de alta inducción para techos de 2,6 a 4 m.",
        "IT": "Diffusore a effetto elicoidale ad alta induzione, altezze da 2,6 a 4 m.",
        "RU": "Вихревой диффузор с высокой эжекцией для помещений высотой от 2,6 до 4 м.",
        "DK": "Hvirveldiffusor med høj induktion til lofthøjder fra 2,6 til 4 m.",
        "NO": "Virveldiffusor med høy induksjon for takhøyder fra 2,6 til 4 m.",
        "SE": "Virveldiffusor med hög induktion för takhöjder från 2,6 till 4 m.",
        "FI": "Pyörrehajotin, suuri induktio, huonekorkeus 2,6–4 m.",
        "PL": "Dyfuzor wirowy o wysokiej indukcji do pomieszczeń o wysokości od 2,6 do 4 m."},
    3: {"FR": "Grille murale à double déflexion, ailettes orientables dans les deux plans.",
        "GB": "Double-deflection wall grille, blades adjustable in both planes.",
        "DE": "Wandgitter mit Doppeldeflexion, Lamellen in beiden Ebenen verstellbar.",
        "NL": "Wandrooster met dubbele deflectie, lamellen in twee richtingen instelbaar.",
        "ES": "Rejilla mural de doble deflexión con lamas orientables.",
        "IT": "Griglia a parete a doppia deflessione con alette orientabili.",
        "RU": "Настенная решётка с двумя рядами жалюзи, регулируемых в двух плоскостях.",
        "DK": "Vægrist med dobbelt lamelindstilling, lameller indstillelige i begge planer.",
        "NO": "Veggrist med doble lamellrader, lameller justerbare i begge plan.",
        "SE": "Väggaller med dubbla lamellrader, lameller ställbara i båda planen.",
        "FI": "Seinäsäleikkö kaksoissäleillä, säleet säädettävissä kahdessa tasossa.",
        "PL": "Kratka ścienna z podwójnym rzędem kierownic, łopatki regulowane w obu płaszczyznach."},
    4: {"FR": "Diffuseur hélicoïdal pour grandes hauteurs, jet vertical en chauffage.",
        "GB": "Helicoidal diffuser for high ceilings, vertical jet in heating mode.",
        "DE": "Drallauslass für große Raumhöhen, senkrechter Strahl im Heizbetrieb.",
        "NL": "Schroefvormig rooster voor hoge ruimtes, verticale straal bij verwarming.",
        "ES": "Difusor helicoidal para grandes alturas, chorro vertical en calefacción.",
        "IT": "Diffusore elicoidale per grandi altezze, getto verticale in riscaldamento.",
        "RU": "Спиральный диффузор для высоких помещений, вертикальная струя в режиме обогрева.",
        "DK": "Spiraldiffusor til stor loftshøjde, lodret stråle ved opvarmning.",
        "NO": "Spiraldiffusor for stor takhøyde, vertikal stråle ved oppvarming.",
        "SE": "Spiraldiffusor för hög takhöjd, vertikal stråle vid uppvärmning.",
        "FI": "Kierrehajotin korkeisiin tiloihin, pystysuora suihku lämmityksessä.",
        "PL": "Dyfuzor spiralny do wysokich pomieszczeń, pionowy strumień w trybie grzania."},
    5: {"FR": "Diffuseur à fentes réglables, chaque groupe de fentes orientable à gauche, à droite ou vers le bas.",
        "GB": "Adjustable slot diffuser: each slot group blows left, right or down.",
        "DE": "Schlitzdurchlass mit verstellbaren Schlitzgruppen: links, rechts oder nach unten.",
        "NL": "Sleufrooster met instelbare sleufgroepen: links, rechts of omlaag.",
        "ES": "Difusor lineal de ranuras orientables a izquierda, derecha o abajo.",
        "IT": "Diffusore a feritoie regolabili a sinistra, a destra o verso il basso.",
        "RU": "Регулируемый щелевой диффузор: каждая группа щелей направляет поток влево, вправо или вниз.",
        "DK": "Indstillelig slidsdiffusor: hver slidsgruppe blæser til venstre, til højre eller nedad.",
        "NO": "Justerbar slissediffusor: hver slissegruppe blåser mot venstre, mot høyre eller nedover.",
        "SE": "Justerbar slitsdiffusor: varje slitsgrupp blåser åt vänster, åt höger eller nedåt.",
        "FI": "Säädettävä rakohajotin: kukin rakoryhmä puhaltaa vasemmalle, oikealle tai alas.",
        "PL": "Regulowany dyfuzor szczelinowy: każda grupa szczelin nawiewa w lewo, w prawo lub w dół."},
    6: {"FR": "Diffuseur linéaire à fentes fixes, longueur continue de 0,5 à 6 m.",
        "GB": "Linear slot diffuser with fixed slots, continuous length 0.5 to 6 m.",
        "DE": "Linear-Schlitzdurchlass mit festen Schlitzen, Länge 0,5 bis 6 m.",
        "NL": "Lineair sleufrooster met vaste sleuven, lengte 0,5 tot 6 m.",
        "ES": "Difusor lineal de ranuras fijas, longitud de 0,5 a 6 m.",
        "IT": "Diffusore lineare a feritoie fisse, lunghezza da 0,5 a 6 m.",
        "RU": "Линейный щелевой диффузор с неподвижными щелями, сплошная длина от 0,5 до 6 м.",
        "DK": "Lineær slidsdiffusor med faste slidser, gennemgående længde 0,5 til 6 m.",
        "NO": "Lineær slissediffusor med faste slisser, sammenhengende lengde 0,5 til 6 m.",
        "SE": "Linjär slitsdiffusor med fasta slitsar, obruten längd 0,5 till 6 m.",
        "FI": "Lineaarinen rakohajotin kiinteillä raoilla, yhtenäinen pituus 0,5–6 m.",
        "PL": "Liniowy dyfuzor szczelinowy ze stałymi szczelinami, ciągła długość od 0,5 do 6 m."},
    7: {"FR": "Grille de reprise à ailettes fixes, porte-filtre en option.",
        "GB": "Extract grille with fixed blades, optional filter frame.",
        "DE": "Abluftgitter mit festen Lamellen, Filterrahmen als Option.",
        "NL": "Afzuigrooster met vaste lamellen, optioneel filterraam.",
        "ES": "Rejilla de retorno de lamas fijas con portafiltro opcional.",
        "IT": "Griglia di ripresa ad alette fisse, portafiltro opzionale.",
        "RU": "Вытяжная решётка с неподвижными ламелями, рамка фильтра по заказу.",
        "DK": "Udsugningsrist med faste lameller, filterramme som tilvalg.",
        "NO": "Avtrekksrist med faste lameller, filterramme som tilvalg.",
        "SE": "Frånluftsgaller med fasta lameller, filterram som tillval.",
        "FI": "Poistoilmasäleikkö kiinteillä säleillä, suodatinkehys lisävarusteena.",
        "PL": "Kratka wywiewna ze stałymi łopatkami, ramka filtra opcjonalnie."},
    8: {"FR": "Buse longue portée orientable pour halls et grands volumes.",
        "GB": "Adjustable long-throw nozzle for halls and large spaces.",
        "DE": "Schwenkbare Weitwurfdüse für Hallen und große Räume.",
        "NL": "Verstelbare langeworp-straalpijp voor hallen en grote ruimtes.",
        "ES": "Tobera orientable de largo alcance para grandes volúmenes.",
        "IT": "Ugello orientabile a lunga gittata per grandi ambienti.",
        "RU": "Поворотное дальнобойное сопло для залов и больших помещений.",
        "DK": "Drejelig langkastdyse til haller og store rum.",
        "NO": "Justerbar langkastdyse for haller og store rom.",
        "SE": "Ställbar långkastdysa för hallar och stora lokaler.",
        "FI": "Suunnattava pitkän heiton suutin halleihin ja suuriin tiloihin.",
        "PL": "Regulowana dysza dalekiego zasięgu do hal i dużych pomieszczeń."},
}

# Characteristics of the configurable products: id, designation, labels by language.
CARACS = [
    (101, "LONGUEUR", {"FR": "Longueur (mm)", "EN": "Length (mm)", "DE": "Länge (mm)", "NL": "Lengte (mm)",
                       "ES": "Longitud (mm)", "IT": "Lunghezza (mm)"}),
    (102, "HAUTEUR", {"FR": "Hauteur (mm)", "EN": "Height (mm)", "DE": "Höhe (mm)", "NL": "Hoogte (mm)",
                      "ES": "Altura (mm)", "IT": "Altezza (mm)"}),
    (103, "FINITION", {"FR": "Finition", "EN": "Finish", "DE": "Oberfläche", "NL": "Afwerking", "ES": "Acabado",
                       "IT": "Finitura"}),
    (104, "FIXATION", {"FR": "Fixation", "EN": "Fixing", "DE": "Befestigung", "NL": "Bevestiging", "ES": "Fijación",
                       "IT": "Fissaggio"}),
    (105, "REGISTRE", {"FR": "Registre", "EN": "Damper", "DE": "Drosselklappe", "NL": "Regelklep", "ES": "Compuerta",
                       "IT": "Serranda"}),
    (106, "ISOLATION", {"FR": "Isolation", "EN": "Insulation", "DE": "Isolierung", "NL": "Isolatie",
                        "ES": "Aislamiento", "IT": "Isolamento"}),
    (107, "DIAMETRE", {"FR": "Diamètre (mm)", "EN": "Diameter (mm)", "DE": "Durchmesser (mm)",
                       "NL": "Diameter (mm)", "ES": "Diámetro (mm)", "IT": "Diametro (mm)"}),
]
OPTIONS = [
    ("RAL9010", {"FR": "Blanc RAL 9010", "EN": "White RAL 9010", "DE": "Weiß RAL 9010", "NL": "Wit RAL 9010",
                 "ES": "Blanco RAL 9010", "IT": "Bianco RAL 9010"}),
    ("RAL9016", {"FR": "Blanc trafic RAL 9016", "EN": "Traffic white RAL 9016", "DE": "Verkehrsweiß RAL 9016",
                 "NL": "Verkeerswit RAL 9016", "ES": "Blanco tráfico RAL 9016", "IT": "Bianco traffico RAL 9016"}),
    ("RAL9005", {"FR": "Noir RAL 9005", "EN": "Black RAL 9005", "DE": "Schwarz RAL 9005", "NL": "Zwart RAL 9005",
                 "ES": "Negro RAL 9005", "IT": "Nero RAL 9005"}),
    ("ANODISE", {"FR": "Aluminium anodisé", "EN": "Anodised aluminium", "DE": "Aluminium eloxiert",
                 "NL": "Geanodiseerd aluminium", "ES": "Aluminio anodizado", "IT": "Alluminio anodizzato"}),
    ("VIS", {"FR": "Vis apparentes", "EN": "Visible screws", "DE": "Sichtbare Schrauben", "NL": "Zichtbare schroeven",
             "ES": "Tornillos vistos", "IT": "Viti a vista"}),
    ("PONT", {"FR": "Pont de fixation", "EN": "Fixing bridge", "DE": "Befestigungsbrücke", "NL": "Bevestigingsbrug",
              "ES": "Puente de fijación", "IT": "Ponte di fissaggio"}),
    ("CLIP", {"FR": "Clips", "EN": "Clips", "DE": "Klammern", "NL": "Clips", "ES": "Clips", "IT": "Clip"}),
    ("SANS_REG", {"FR": "Sans registre", "EN": "No damper", "DE": "Ohne Klappe", "NL": "Zonder klep",
                  "ES": "Sin compuerta", "IT": "Senza serranda"}),
    ("REG_OBD", {"FR": "Registre à lames opposées", "EN": "Opposed-blade damper", "DE": "Gegenläufige Klappe",
                 "NL": "Tegengesteld schoepenregister", "ES": "Compuerta de lamas opuestas",
                 "IT": "Serranda ad alette contrapposte"}),
    ("NON_ISOL", {"FR": "Non isolé", "EN": "Not insulated", "DE": "Nicht isoliert", "NL": "Niet geïsoleerd",
                  "ES": "Sin aislar", "IT": "Non isolato"}),
    ("ISOL", {"FR": "Isolé", "EN": "Insulated", "DE": "Isoliert", "NL": "Geïsoleerd", "ES": "Aislado",
              "IT": "Isolato"}),
]
# The labels above in RU, DK, NO, SE, FI, PL, PT, CS, RO, from the English one (glossary terms).
LABELS_SUITE_LANGS = ["RU", "DK", "NO", "SE", "FI", "PL", "PT", "CS", "RO"]
LABELS_SUITE = {
    "Length (mm)": ("Длина (мм)", "Længde (mm)", "Lengde (mm)", "Längd (mm)", "Pituus (mm)", "Długość (mm)",
                    "Comprimento (mm)", "Délka (mm)", "Lungime (mm)"),
    "Height (mm)": ("Высота (мм)", "Højde (mm)", "Høyde (mm)", "Höjd (mm)", "Korkeus (mm)", "Wysokość (mm)",
                    "Altura (mm)", "Výška (mm)", "Înălțime (mm)"),
    "Diameter (mm)": ("Диаметр (мм)", "Diameter (mm)", "Diameter (mm)", "Diameter (mm)", "Halkaisija (mm)",
                      "Średnica (mm)", "Diâmetro (mm)", "Průměr (mm)", "Diametru (mm)"),
    "Finish": ("Отделка", "Overfladebehandling", "Overflatebehandling", "Ytbehandling", "Pintakäsittely",
               "Wykończenie", "Acabamento", "Povrchová úprava", "Finisaj"),
    "Fixing": ("Крепление", "Fastgørelse", "Feste", "Infästning", "Kiinnitys", "Mocowanie", "Fixação",
               "Upevnění", "Fixare"),
    "Damper": ("Дроссель-клапан", "Spjæld", "Spjeld", "Spjäll", "Säätöpelti", "Przepustnica", "Registo",
               "Regulační klapka", "Clapetă"),
    "Insulation": ("Изоляция", "Isolering", "Isolasjon", "Isolering", "Eristys", "Izolacja", "Isolamento",
                   "Izolace", "Izolație"),
    "White RAL 9010": ("Белый RAL 9010", "Hvid RAL 9010", "Hvit RAL 9010", "Vit RAL 9010", "Valkoinen RAL 9010",
                       "Biały RAL 9010", "Branco RAL 9010", "Bílá RAL 9010", "Alb RAL 9010"),
    "Traffic white RAL 9016": ("Транспортный белый RAL 9016", "Trafikhvid RAL 9016", "Trafikkhvit RAL 9016",
                               "Trafikvit RAL 9016", "Liikennevalkoinen RAL 9016", "Biały drogowy RAL 9016",
                               "Branco tráfego RAL 9016", "Dopravní bílá RAL 9016", "Alb trafic RAL 9016"),
    "Black RAL 9005": ("Чёрный RAL 9005", "Sort RAL 9005", "Svart RAL 9005", "Svart RAL 9005", "Musta RAL 9005",
                       "Czarny RAL 9005", "Preto RAL 9005", "Černá RAL 9005", "Negru RAL 9005"),
    "Anodised aluminium": ("Анодированный алюминий", "Anodiseret aluminium", "Anodisert aluminium",
                           "Anodiserad aluminium", "Anodisoitu alumiini", "Aluminium anodowane",
                           "Alumínio anodizado", "Eloxovaný hliník", "Aluminiu anodizat"),
    "Visible screws": ("Видимые винты", "Synlige skruer", "Synlige skruer", "Synliga skruvar", "Näkyvät ruuvit",
                       "Widoczne wkręty", "Parafusos à vista", "Viditelné šrouby", "Șuruburi aparente"),
    "Fixing bridge": ("Монтажная траверса", "Monteringsbro", "Monteringsbro", "Monteringsbrygga",
                      "Kiinnityssilta", "Mostek montażowy", "Ponte de fixação", "Montážní můstek",
                      "Punte de fixare"),
    "Clips": ("Защёлки", "Clips", "Klips", "Clips", "Kiinnikkeet", "Zatrzaski", "Grampos", "Spony", "Cleme"),
    "No damper": ("Без дроссель-клапана", "Uden spjæld", "Uten spjeld", "Utan spjäll", "Ilman säätöpeltiä",
                  "Bez przepustnicy", "Sem registo", "Bez regulační klapky", "Fără clapetă"),
    "Opposed-blade damper": ("Дроссель-клапан с противоположными лопатками", "Spjæld med modløbende blade",
                             "Spjeld med motgående blader", "Spjäll med motgående blad",
                             "Vastakkaissiipinen säätöpelti", "Przepustnica przeciwbieżna",
                             "Registo de lâminas opostas", "Regulační klapka s protiběžnými listy",
                             "Clapetă cu lamele opuse"),
    "Not insulated": ("Без изоляции", "Uisoleret", "Uisolert", "Oisolerad", "Eristämätön", "Bez izolacji",
                      "Sem isolamento", "Bez izolace", "Neizolat"),
    "Insulated": ("С изоляцией", "Isoleret", "Isolert", "Isolerad", "Eristetty", "Z izolacją", "Isolado",
                  "Izolovaný", "Izolat"),
}
for _labels in [c[2] for c in CARACS] + [o[1] for o in OPTIONS]:
    _suite = LABELS_SUITE[_labels["EN"]]
    _labels.update(zip(LABELS_SUITE_LANGS, _suite))
# id_carac, obligatoire, is_carac_dans_fert, default, standard option, options
CARAC_ROWS_TERMINAL = [
    (103, 1, 1, "RAL9010", "RAL9010", ["RAL9010", "RAL9016", "RAL9005", "ANODISE"]),
    (104, 1, 0, "VIS", "VIS", ["VIS", "PONT", "CLIP"]),
]
CARAC_ROW_REGISTRE = (105, 0, 0, "SANS_REG", "SANS_REG", ["SANS_REG", "REG_OBD"])
CARAC_ROW_PLENUM = (106, 0, 0, "NON_ISOL", "NON_ISOL", ["NON_ISOL", "ISOL"])


def label(labels, lang):
    """A label for every language: French for Canada and Belgium."""
    if lang in labels:
        return labels[lang]
    if lang in ("CA", "BE"):
        return labels["FR"]
    return labels["EN"]


# Descriptions are written for every language the data sheet shows; Portuguese, Czech and Romanian
# are shown the English one, and Belgian and Canadian French the French one.
def hint(fam_id, field):
    h = HINTS.get(fam_id, HINTS[1 + (fam_id - 1) % 8])
    if field in h:
        return h[field]
    if field in ("QU", "BE"):
        return h["FR"]
    return h["GB"]


def line_area_m2(fam, D, L, H):
    shape = fam["shape"]
    if shape == "round":
        return math.pi * (D / 1000.0) ** 2 / 4.0
    if shape == "rect":
        return (L / 1000.0) * (H / 1000.0)
    return None


def expand_lines(fam):
    """Product lines of a family: the dimension rows of BaseTech_Terminaux_Dim.csv."""
    lines = []
    for i, (D, L, H) in enumerate(fam["sizes"]):
        shape = fam["shape"]
        if shape in ("round", "rect"):
            area = line_area_m2(fam, D, L, H)
            ak_s = round(fam["ak_s_factor"] * area, 4)
            ak_r = round(fam["ak_r_factor"] * area, 4)
            if shape == "round":
                ext = (D + fam["ext_add_mm"], 0, 0)
            else:
                ext = (0, L + fam["ext_add_mm"], H + fam["ext_add_mm"])
            nG, nD = 0, 0
        else:
            # H is the number of slots; areas per slot and per metre of slot.
            per_slot = fam["ak_per_slot_per_m"]
            metres = 1.0 if shape == "linear" else L / 1000.0
            ak_s = round(per_slot * metres * H, 4)
            ak_r = round(ak_s * 0.9, 4)
            ext = (0, L if shape == "linear" else L + 40, H * fam["slot_pitch_mm"] + 30)
            nG, nD = (0, H) if fam["flags"].get("is_nD") else (0, 0)
        ak_ref = ak_s if ak_s > 0 else ak_r
        q_comfort = round(ak_ref * 3600 * fam["vk_comfort"] / 5) * 5
        qmin = round(ak_ref * 3600 * fam["vk_min"] / 5) * 5
        qmax = round(ak_ref * 3600 * fam["vk_max"] / 5) * 5
        fert_rule = fam["fert_lines"]
        if fert_rule == "all" or (fert_rule == "all_but_last" and i < len(fam["sizes"]) - 1):
            fert = 1000000 + fam["id_fam"] * 1000 + i + 1
        else:
            fert = 0
        kamat = (30000 + fam["id_fam"] * 100 + i + 1) if fam["kamat"] == "own" else 0
        pdc_b, pdc_c = fam["pdc_s"] if ak_s > 0 else fam["pdc_r"]
        pl_min = pdc_b * (qmin / (ak_ref * 3600)) ** pdc_c
        pl_max = pdc_b * (qmax / (ak_ref * 3600)) ** pdc_c
        ac = fam["acoustic"]
        lines.append({
            "D": D, "L": L, "H": H, "DExt": ext[0], "LExt": ext[1], "HExt": ext[2], "nG": nG, "nD": nD,
            "debit_confort": q_comfort, "pourcent_DC": fam["pourcent_dc"], "Qmin": qmin, "Qmax": qmax,
            "plminAQmin": round(pl_min, 1), "Plmax": round(pl_max, 1), "Ak_S": ak_s, "Ak_R": ak_r,
            "code_FERT": fert, "code_KAMAT": kamat, "diffusion_a_voir": 0,
            "keys": [ac["reprise"], ac["soufflage"], "A_GEN", "J_GEN", "ATT_STD"],
        })
    return lines


def terminal_row(fam, fam_id):
    f = fam["flags"]
    g = lambda k: b(f.get(k, 0))
    row = [b(1), b(0), str(fam_id), fam["abrege_logiciel"], str(fam["id_nk"]), str(fam["id_photo_nk"]),
           str(fam["id_next_page"]), fam["nom"], str(fam["code_configurable"]), fam["id_carac_x"], fam["id_carac_y"],
           g("can_calcul_acoustic_in_QM3D"), g("is_deflexion_ailettes_verticales"), g("is_deflexion_horizontale_fixe"),
           g("is_deflexion_horizontale_reglable"), g("is_registre_disponible"), g("is_diffuseur_fentes_reglables"),
           g("is_diffuseur_fentes_fixes"), g("is_nD"), str(fam["utilisation"]), str(fam["pose"])]
    assert len(row) == 21
    row += [hint(fam["id_fam"], h) for h in HINT_FIELDS]
    abg = fam["abrege_logiciel"]
    row += ["", abg + "_dim.png", abg + "_portee.png", g("is_jet_air_1d"), abg + "_prescription.pdf",
            b(0), g("can_jet_vertical"), g("must_jet_vertical"), g("is_flag_lineaire"),
            g("is_correction_autre_angle")]
    assert len(row) == 48
    row += [b(1)] * NB_PAYS + [b(1)] * NB_MARCHES
    assert len(row) == 67
    sb, sc = fam["pdc_s"]
    rb, rc = fam["pdc_r"]
    row += [num(sb), num(sc), "0", "0", num(rb), num(rc), "0", "0"]
    row += [num(v) for v in fam["K_Vr"]]
    row += [num(fam["K_Lt"])]
    vert = fam.get("vertical", {"LtD": [1.0] * 9, "LtM": [1.0] * 9})
    row += [num(v) for v in vert["LtD"]] + [num(v) for v in vert["LtM"]]
    row += ["1"] * 9 + ["1"] * 9 + ["0"] * 9  # velocity and pressure-drop factors, sound additions
    assert len(row) == 124
    row += ["1", "0", "1", "0"]  # K_Pdc_S, K_Nr_S, K_Pdc_R, K_Nr_R
    row += ["0", "0,3", "3", "12"]  # damper pressure drop: none, 100 %, 50 %, 25 % open
    row += ["0", "1", "4", "9"]  # damper sound: none, 100 %, 50 %, 25 % open
    row += [g("is_filtre_disponible"), g("must_add_filtre_reprise")]
    filtres = fam.get("filtres", {})
    for k in ("G2", "G3", "GX", "GALF", "G4"):
        row += [num(v) for v in filtres.get(k, [1.0, 0.0, 0.0, 0.0])]
    assert len(row) == 158
    lmin, lmax = fam.get("longueur_min_max", [0, 0])
    row += [str(lmin), str(lmax)]
    angles = fam.get("autre_angle", {})
    row += [num(v) for v in angles.get("45", [0, 0, 0, 0, 0])]
    row += [num(v) for v in angles.get("60", [0, 0, 0, 0, 0])]
    row += [str(fam.get("angle_deflexion_h", 0))]
    row += [num(v) for v in fam["K_TM"]]
    orient = fam.get("orientable", [0, 0, 0])
    row += [g("IsOrientable")] + [str(v) for v in orient]
    row += [g("IsCombined"), str(fam["forme_jet_dair"])]
    s = fam["systems"]
    row += [b(s["CanVmc"]), b(s["CanCTA"]), b(s["CanVC"])]
    assert len(row) == TERMINAL_FIXED_COLUMNS, len(row)
    row += [str(a) for a in fam["accessoires"]]
    return row


def write(path, header, rows, encoding):
    text = "\r\n".join([";".join(header)] + [";".join(r) for r in rows]) + "\r\n"
    if encoding == "utf-8-sig":
        data = text.encode("utf-8-sig")
    else:
        data = text.encode(encoding)
    with open(path, "wb") as fh:
        fh.write(data)


def steps(prefix):
    return [prefix + s for s in ("_T_M20", "_T_M15", "_T_M10", "_T_M5", "_T0", "_T_P5", "_T_P10", "_T_P15", "_T_P20")]


TERMINAL_HEADER = (
    ["isactive", "isdebugonly", "id_fam", "AbregeLogiciel", "id_nk", "id_photo_nk", "IdNextPage", "nom",
     "code_configurable", "Id_Carac_X", "Id_Carac_Y", "can_calcul_acoustic_in_QM3D",
     "is_deflexion_ailettes_verticales", "is_deflexion_horizontale_fixe", "is_deflexion_horizontale_reglable",
     "is_registre_disponible", "is_diffuseur_fentes_reglables", "is_diffuseur_fentes_fixes", "is_nD", "Utilisation",
     "Pose"]
    + ["Hint_" + h for h in HINT_FIELDS]
    + ["vignette_specifique", "schema_fiche_dim", "schema_portee_pour_impression", "is_jet_air_1d",
       "fichier_prescription", "connectable", "can_jet_vertical", "must_jet_vertical", "is_flag_lineaire",
       "is_correction_autre_angle"]
    + ["is_pays_%d" % i for i in range(1, NB_PAYS + 1)] + ["is_marche_%d" % i for i in range(1, NB_MARCHES + 1)]
    + ["K_S_pdc_B", "K_S_pdc_C", "K_S_pdc_B1", "K_S_pdc_B2", "K_R_pdc_B", "K_R_pdc_C", "K_R_pdc_B1", "K_R_pdc_B2",
       "K_Vr", "K_VrEte", "K_VrHiver", "K_Lt"]
    + steps("K_LtD") + steps("K_LtM") + steps("K_Vk") + steps("K_Pdc")
    + steps("K_Lw")
    + ["K_Pdc_S", "K_Nr_S", "K_Pdc_R", "K_Nr_R", "K_Pdc_Ouv_0", "K_Pdc_Ouv_100", "K_Pdc_Ouv_50", "K_Pdc_Ouv_25",
       "K_Lw_Ouv_0", "K_Lw_Ouv_100", "K_Lw_Ouv_50", "K_Lw_Ouv_25", "is_filtre_disponible", "must_add_filtre_reprise"]
    + [k % f for f in ("G2", "G3", "GX", "GALF", "G4") for k in ("KF%s_grille", "KF%s_plafonnier", "KB%s", "KC%s")]
    + ["LongueurMIn", "LongueurMax", "K_45_LtM", "K_45_Vk", "K_45_DPt", "K_45_Lw", "K_45_Ak", "K_60_LtM", "K_60_Vk",
       "K_60_DPt", "K_60_Lw", "K_60_Ak", "AngleDeflexionHorizontalDeg", "K_TMA", "K_TMB", "K_TMC", "IsOrientable",
       "OrientableAngleMinDeg", "OrientableAngleMaxDeg", "OrientableAnglePasDeg", "IsCombined", "FormeJetDair",
       "CanVmc", "CanCTA", "CanVC"])
assert len(TERMINAL_HEADER) == TERMINAL_FIXED_COLUMNS, len(TERMINAL_HEADER)

ACCESSORY_HEADER = (["isactive", "isdebugonly", "id_fam", "id_nk", "nom", "code_configurable", "Id_Carac_X",
                     "Id_Carac_Y", "id_photo_nk"] + ["is_pays_%d" % i for i in range(1, NB_PAYS + 1)]
                    + ["is_marche_%d" % i for i in range(1, NB_MARCHES + 1)])




def accessory_size_caracs(acc, fams, families_by_id, lines_by_fam):
    """Id_Carac_X and Id_Carac_Y of an accessory article: the quote writes a line's length and height
    as their values, so an accessory whose lines have both takes the characteristics of the terminals
    it fits, whose lines are the same sizes. A round accessory's size is its diameter alone: the
    quote writes it as the X value, and no Y (its terminals, ordered by the code of their size, name
    none)."""
    pairs = set()
    round_ = False
    for fam_id in fams:
        if any(line["L"] > 0 and line["H"] > 0 for line in lines_by_fam[fam_id]):
            fam = families_by_id[fam_id]
            pairs.add((fam["id_carac_x"], fam["id_carac_y"]))
        if any(line["D"] > 0 for line in lines_by_fam[fam_id]):
            round_ = True
    if round_ and pairs:
        raise SystemExit("accessory %d fits round and rectangular terminals: its size cannot be named"
                         % acc["id_fam"])
    if round_:
        return "DIAMETRE", ""
    if not pairs:
        return "", ""
    if len(pairs) != 1 or not all(next(iter(pairs))):
        raise SystemExit("accessory %d: its terminals name its length and height by %s"
                         % (acc["id_fam"], sorted(pairs)))
    return next(iter(pairs))


def check_line(fam, line):
    """Throw to 0.25 m/s, pressure drop and sound at the comfort flow, the throw as the family is
    used (see "plausible" in the description): along a ceiling or wall, as a free jet, or blown
    down at 0 K and 10 K warmer than the room; 1 m of a linear product."""
    supply = line["Ak_S"] > 0
    ak = line["Ak_S"] if supply else line["Ak_R"]
    q = line["debit_confort"]
    vk = q / (ak * 3600)
    jet = fam["plausible"]["jet"] if supply else "none"
    lt = lt_warm = None
    if jet != "none":
        # the line performance's factors for 0.25 m/s: 1 with a ceiling or wall, 0.7 without
        lt = math.sqrt(ak) * fam["K_Lt"] * vk * (1.0 if jet == "attached" else 0.7)
        if jet == "vertical":
            steps_dt = fam.get("vertical", {"LtD": [1.0] * 9})["LtD"]
            lt, lt_warm = lt * steps_dt[4], lt * steps_dt[6]
    bb, cc = fam["pdc_s"] if supply else fam["pdc_r"]
    pdc = bb * vk ** cc
    sens = 1 if supply else 3
    ka = [k for k in fam["ka"] if k[0] == sens][-1]
    lw = ka[1] * math.log(q) - ka[2] * math.log(ak) - ka[3]
    return vk, lt, lt_warm, pdc, lw


def inside(x, window):
    return x is None or (window is not None and window[0] <= x <= window[1])


def line_is_plausible(fam, figures):
    vk, lt, lt_warm, pdc, lw = figures
    w = fam["plausible"]
    return (inside(lt, w.get("lt")) and inside(lt_warm, w.get("lt_warm")) and inside(pdc, w["pdc"])
            and inside(lw, w["lw"]))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Writes the demo technical base from its compact description.")
    ap.add_argument("--desc", default=os.path.join(here, "basetech_demo.json"))
    ap.add_argument("--out", default=os.path.join(here, "..", "Ressource"))
    ap.add_argument("--scale", type=int, default=1)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()

    with open(args.desc, encoding="utf-8") as fh:
        desc = json.load(fh)
    base = os.path.join(args.out, "BaseTech")
    os.makedirs(base, exist_ok=True)

    families = desc["families"]
    families_by_id = {f["id_fam"]: f for f in families}
    lines_by_fam = {f["id_fam"]: expand_lines(f) for f in families}

    if args.check:
        bad = 0
        for fam in families:
            for line in lines_by_fam[fam["id_fam"]]:
                figures = check_line(fam, line)
                vk, lt, lt_warm, pdc, lw = figures
                ok = line_is_plausible(fam, figures)
                bad += 0 if ok else 1
                print("%s fam %d D%d L%d H%d Q=%g vk=%.2f lt=%s%s pdc=%.1f Lw=%.1f" % (
                    "  " if ok else "!!", fam["id_fam"], line["D"], line["L"], line["H"], line["debit_confort"], vk,
                    "-" if lt is None else "%.2f" % lt, "" if lt_warm is None else " (+10 K %.2f)" % lt_warm, pdc,
                    lw))
        if bad:
            print("%d line(s) outside their family's window" % bad)
            return 1

    # Terminal families, repeated under new ids when scaled.
    term_rows, dim_rows, ka_rows = [], [], []
    for rep in range(args.scale):
        for fam in families:
            fam_id = fam["id_fam"] + rep * 1000
            term_rows.append(terminal_row(fam, fam_id))
            for line in lines_by_fam[fam["id_fam"]]:
                dim_rows.append([str(fam_id), str(line["D"]), str(line["L"]), str(line["H"]), str(line["DExt"]),
                                 str(line["LExt"]), str(line["HExt"]), str(line["nG"]), str(line["nD"]),
                                 num(line["debit_confort"]), num(line["pourcent_DC"]), num(line["Qmin"]),
                                 num(line["Qmax"]), num(line["plminAQmin"]), num(line["Plmax"]), num(line["Ak_S"]),
                                 num(line["Ak_R"]), "0", "0", "0", "0", "0", str(line["code_FERT"]),
                                 str(line["code_KAMAT"]), str(line["diffusion_a_voir"])] + line["keys"])
            for k in fam["ka"]:
                ka_rows.append([str(fam_id), str(k[0]), num(k[1]), num(k[2]), num(k[3]), "0", "0", "0,25"])

    write(os.path.join(base, "BaseTech_Terminaux.csv"),
          TERMINAL_HEADER + ["accessoires"],
          term_rows, "utf-8-sig")
    write(os.path.join(base, "BaseTech_Terminaux_Dim.csv"),
          ["id_fam", "D_mm", "L_mm", "H_mm", "DExt_mm", "LExt_mm", "HExt_mm", "nG", "nD", "debit_confort",
           "pourcent_DC", "Qmin", "Qmax", "plminAQmin", "Plmax", "Ak_S", "Ak_R", "Ak1", "Ak2", "Ak3", "Ak4", "AkV",
           "code_FERT", "code_KAMAT", "diffusion_a_voir", "AbregeKoctReprise", "AbregeKoctSoufflage",
           "AbregeKoctApport", "AbregeKoctRejet", "AbregeAttOct"], dim_rows, "cp1252")
    write(os.path.join(base, "BaseTech_Terminaux_Acoustique_Eq.csv"),
          ["id_fam", "sens_air", "CoefA", "CoefB", "CoefC", "CoefD", "CoefE", "VtRef"], ka_rows, "cp1252")

    # Accessory articles and their lines: one line per product line of the terminals they fit.
    kinds = {"plenum": "Plenums", "filtre": "Filtres", "registre": "Registres", "montage": "Montages"}
    acc_rows = {k: [] for k in kinds}
    acc_dim_rows = {k: [] for k in kinds}
    for rep in range(args.scale):
        for acc in desc["accessoires"]:
            acc_id = acc["id_fam"] + rep * 1000
            code = acc["code_configurable"]
            fams = acc["for_fam"] if isinstance(acc["for_fam"], list) else [acc["for_fam"]]
            carac_x, carac_y = accessory_size_caracs(acc, fams, families_by_id, lines_by_fam)
            acc_rows[acc["type"]].append([b(1), b(0), str(acc_id), str(20 + acc["id_fam"]), acc["nom"], str(code),
                                          carac_x, carac_y, "1"] + [b(1)] * NB_PAYS + [b(1)] * NB_MARCHES)
            n = 0
            for fam_id in fams:
                for line in lines_by_fam[fam_id]:
                    n += 1
                    neck = line["D"] if line["D"] > 0 else min(line["L"], 630)
                    spigot = max(100, min(630, int(round(neck * 0.8 / 25.0)) * 25))
                    if acc["type"] != "plenum":
                        spigot = 0
                    kamat = acc.get("kamat_base", 0) + n if acc["type"] == "plenum" else 0
                    fert = 2000000 + acc["id_fam"] * 1000 + n
                    acc_dim_rows[acc["type"]].append([str(acc_id), str(line["D"]), str(line["L"]), str(line["H"]),
                                                      str(spigot), "0", "0", str(fert), str(kamat)])
    for k, name in kinds.items():
        write(os.path.join(base, "BaseTech_%s.csv" % name),
              ACCESSORY_HEADER, acc_rows[k], "cp1252")
        write(os.path.join(base, "BaseTech_%s_Dim.csv" % name),
              ["id_fam", "DGrille_mm", "LGrille_mm", "HGrille_mm", "DPiquage1_mm", "DPiquage2_mm", "DPiquage3_mm",
               "code_FERT", "code_KAMAT"], acc_dim_rows[k], "cp1252")

    # Acoustic sets.
    ac_rows = [[key, kind] + [num(v, 1) for v in spectre(peak, s1, s0, rip)]
               for key, kind, peak, s1, s0, rip in ACOUSTIC_SETS]
    write(os.path.join(base, "BaseTech_Acoustique.csv"), ["abrege", "type"] + ["f%d" % f for f in TIERS], ac_rows,
          "cp1252")

    # Characteristics of the configurable codes: the explicit codes and, for families without one,
    # the code the loader gives them (the first line's configurable code).
    codes = []
    for fam in families:
        c = fam["code_configurable"]
        if c <= 0:
            kamats = [l["code_KAMAT"] for l in lines_by_fam[fam["id_fam"]] if l["code_KAMAT"] > 0]
            c = kamats[0] if kamats else 0
        if c > 0:
            codes.append((c, fam))
    carac_rows = []
    for c, fam in codes:
        rows = list(CARAC_ROWS_TERMINAL)
        if fam["flags"].get("is_registre_disponible"):
            rows.append(CARAC_ROW_REGISTRE)
        for idc, obl, fert, dflt, std, opts in rows:
            carac_rows.append([str(c), "1", str(obl), str(fert), str(idc), dflt, std] + opts)
    for acc in desc["accessoires"]:
        if acc["type"] == "plenum":
            # the loader gives a plenum the configurable code of its first line
            idc, obl, fert, dflt, std, opts = CARAC_ROW_PLENUM
            carac_rows.append([str(acc["kamat_base"] + 1), "1", str(obl), str(fert), str(idc), dflt, std] + opts)
    write(os.path.join(base, "BaseTech_Carac_Option_Id.csv"),
          ["code_article", "visible_quilmo", "obligatoire", "is_carac_dans_fert", "id_carac",
           "id_cond_option_par_defaut", "id_cond_option_fert", "options"], carac_rows, "cp1252")

    for lang in LANGS:
        write(os.path.join(base, "BaseTech_Carac_Lib_%s.csv" % lang), ["Id_carac", "designation", "libelle_sap", "libelle"],
              [[str(i), d, d.capitalize(), label(labels, lang)] for i, d, labels in CARACS], "utf-8-sig")
        write(os.path.join(base, "BaseTech_Option_Lib_%s.csv" % lang), ["Id_Cond", "libelle_sap", "libelle"],
              [[oid, oid, label(labels, lang)] for oid, labels in OPTIONS], "utf-8-sig")

    # Slot matrix, in the resource folder itself.
    mrows = []
    n = 0
    for nb, settings in desc["matrice"].items():
        for s in settings:
            n += 1
            groups = s.split(";")
            mrows.append([str(n), nb, "fentes_%s_%s.png" % (nb, "_".join(groups)), "portee_fentes_%s.png" % nb] + groups)
    write(os.path.join(args.out, "matrice_diffuseurs_reglables.csv"),
          ["no", "nb_fente", "nom_schema", "schema_portee_pour_impression", "groupe1", "groupe2", "groupe3", "groupe4"],
          mrows, "cp1252")
    return 0


if __name__ == "__main__":
    sys.exit(main())
