#!/usr/bin/env python3
"""Writes the demo option tables (Ressource/kmat*.csv) of the demo catalogue.

Article numbers are the configurable codes of the demo families and accessories as the
technical base loader gives them (scripts/basetech_demo.json; a family or plenum without a code
of its own takes the configurable code of its first line). Every characteristic and value here is ours.
Also writes the option label tables LibellesCarac.csv and LibellesCond.csv (every language column,
UTF-8 with byte-order mark) and the default options' blacklist blackListeOptionsParDefaut.csv.
Tables are ';'-separated, header line first, CR LF; the kmat tables Windows-1252 without byte-order mark.
"""
import argparse
import json
import os

HEADER9 = "Num_Arti;Num_Classe;Num_Carac;Desig_Carac;Oblig;Libelle_Carac;Id_Cond;Desig_Cond;Defaut"

# characteristic number -> (designation, mandatory, (label FR, EN), [(id, (value label FR, EN), default)])
# A condition id means one thing in every characteristic that offers it: the label tables are keyed
# by the id alone.
CARACS = {
    "101": ("Z_FINITION", "X", ("Finition", "Finish"), [
        ("01", ("Peinture poudre blanche", "White powder coating"), "X"),
        ("02", ("Peinture poudre RAL au choix", "Powder coating, RAL of your choice"), ""),
        ("03", ("Aluminium anodisé naturel", "Natural anodised aluminium"), "")]),
    "102": ("Z_FIXATION", "X", ("Fixation", "Fixing"), [
        ("VIS", ("Vis apparentes", "Visible screws"), "X"),
        ("VCC", ("Vis centrale cachée", "Concealed central screw"), ""),
        ("CLI", ("Clips à ressort", "Spring clips"), "")]),
    "103": ("Z_VOIES", "", ("Nombre de voies de soufflage", "Number of discharge ways"), [
        ("4V", ("4 voies", "4 ways"), "X"),
        ("3V", ("3 voies", "3 ways"), ""),
        ("2V", ("2 voies opposées", "2 opposite ways"), ""),
        ("1V", ("1 voie", "1 way"), "")]),
    "104": ("Z_MATIERE", "X", ("Matériau", "Material"), [
        ("ALU", ("Aluminium", "Aluminium"), "X"),
        ("ACI", ("Acier", "Steel"), ""),
        ("INO", ("Acier inoxydable", "Stainless steel"), "")]),
    "105": ("Z_AILETTES", "", ("Ailettes de façade", "Front blades"), [
        ("AH", ("Horizontales en façade", "Horizontal front blades"), "X"),
        ("AV", ("Verticales en façade", "Vertical front blades"), "")]),
    "106": ("Z_EMBOUTS", "", ("Embouts", "End caps"), [
        ("E0", ("Sans embout", "No end cap"), ""),
        ("E1", ("Embout d'un côté", "End cap on one side"), ""),
        ("E2", ("Embouts des deux côtés", "End caps on both sides"), "X")]),
    "107": ("Z_DEFLECTEURS", "", ("Teinte des déflecteurs", "Deflector colour"), [
        ("N", ("Noir", "Black"), "X"),
        ("B", ("Blanc", "White"), "")]),
    "108": ("Z_FACADE", "X", ("Plaque frontale", "Front plate"), [
        ("ACI", ("Acier", "Steel"), "X"),
        ("ALU", ("Aluminium", "Aluminium"), "")]),
    "201": ("Z_COMMANDE", "", ("Commande", "Control"), [
        ("CV", ("Par vis à travers la grille", "By screw through the grille"), "X"),
        ("CC", ("Par câble", "By cable"), "")]),
    "202": ("Z_JOINT", "", ("Joint d'étanchéité", "Sealing gasket"), [
        ("J0", ("Sans joint", "No gasket"), "X"),
        ("J1", ("Avec joint", "With gasket"), "")]),
    "203": ("Z_MEDIA", "X", ("Média filtrant", "Filter medium"), [
        ("STD", ("Média jetable", "Disposable medium"), "X"),
        ("LAV", ("Média lavable", "Washable medium"), "")]),
    "204": ("Z_CADRE", "", ("Matériau du cadre", "Frame material"), [
        ("GAL", ("Acier galvanisé", "Galvanised steel"), "X"),
        ("ALU", ("Aluminium", "Aluminium"), "")]),
    "109": ("Z_CONE", "", ("Cône de diffusion", "Diffusion cone"), [
        ("F", ("Cône fixe", "Fixed cone"), "X"),
        ("M", ("Cône motorisé", "Motorised cone"), "")]),
    "110": ("Z_EMBOUTS_FENTES", "", ("Embouts de fentes", "Slot end caps"), [
        ("E0", ("Sans embout", "No end cap"), "X"),
        ("E2", ("Embouts des deux côtés", "End caps on both sides"), "")]),
    "111": ("Z_COLLERETTE", "", ("Collerette de montage", "Mounting collar"), [
        ("C0", ("Sans collerette", "No collar"), "X"),
        ("C1", ("Avec collerette", "With collar"), "")]),
    "205": ("Z_ISOLATION", "", ("Isolation du plénum", "Plenum insulation"), [
        ("I0", ("Sans isolation", "No insulation"), "X"),
        ("IA", ("Isolation acoustique intérieure", "Internal acoustic insulation"), "")]),
    "206": ("Z_PIQUAGE", "X", ("Position du piquage", "Spigot position"), [
        ("PL", ("Piquage latéral", "Side spigot"), "X"),
        ("PH", ("Piquage par le dessus", "Top spigot"), "")]),
}

def codes_des_tailles(id_fam):
    """The configurable codes of a family's sizes, as gen_basetech.py gives them to a family whose lines
    carry their own ("kamat": "own", no X and Y characteristics): such a family is ordered by the code
    of its size, so every size has the family's characteristics."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "basetech_demo.json"), encoding="utf-8") as f:
        fam = next(x for x in json.load(f)["families"] if x["id_fam"] == id_fam)
    return [str(30000 + id_fam * 100 + i + 1) for i in range(len(fam["sizes"]))]


TERMINAUX = [
    ("30010", "DIFP", ["101", "102", "103"]),
    ("30020", "DIFP", ["101", "108", "102"]),
    ("30030", "GRIM", ["101", "104", "105"]),
    ("30060", "LINE", ["101", "106", "107"]),
    ("30070", "GRIR", ["101", "104", "102"]),
] + [(code, "DIFH", ["101", "109"]) for code in codes_des_tailles(4)] + [
    ("30501", "DIFF", ["101", "110"]),
] + [(code, "BUSE", ["101", "111"]) for code in codes_des_tailles(8)]
ACCESSOIRES = [
    ("40101", "PLEN", ["205", "206"]),
    ("40201", "PLEN", ["205", "206"]),
    ("40301", "PLEN", ["205", "206"]),
    ("40401", "PLEN", ["205", "206"]),
    ("50201", "REGI", ["201"]),
    ("50202", "REGI", ["201", "202"]),
    ("60301", "FILT", ["203"]),
    ("60302", "FILT", ["203"]),
    ("70401", "MONT", ["204"]),
    ("70402", "MONT", ["204"]),
    ("70403", "MONT", ["204"]),
]
RAL_CARAC = "900"
RAL_LIBELLE = ("Teinte RAL", "RAL colour")
RAL = [("9010", ("Blanc pur", "Pure white"), "X"), ("9016", ("Blanc signalisation", "Traffic white"), ""),
       ("9006", ("Aluminium blanc", "White aluminium"), ""), ("7035", ("Gris clair", "Light grey"), ""),
       ("7016", ("Gris anthracite", "Anthracite grey"), ""), ("9005", ("Noir foncé", "Jet black"), ""),
       ("5010", ("Bleu gentiane", "Gentian blue"), ""), ("3000", ("Rouge feu", "Flame red"), ""),
       (" ", ("Sans teinte", "No colour"), "")]
# Characteristics never offered as default options (one designation a line).
LISTE_NOIRE = ["Z_DEFLECTEURS"]
LANGUES = ["FR", "EN", "DE", "NL", "ES", "IT", "RU", "DK", "NO", "SE"]
HEADER_LIBELLES = ";".join(["Champ_DESIG_CARAC"] + ["LIBELLE_CARAC_" + l for l in LANGUES])

# The other columns of the label tables, from the French label: DE, NL, ES, IT, RU, DK, NO, SE. The
# terms are the glossary's (Ressource/Traduction/Glossaire.csv), so that a part has one name per
# language across the tables; RAL shades carry their usual names in each language.
TRADUCTIONS = {
    # characteristics
    "Finition": ("Oberfläche", "Afwerking", "Acabado", "Finitura", "Отделка", "Overfladebehandling",
                 "Overflatebehandling", "Ytbehandling"),
    "Fixation": ("Befestigung", "Bevestiging", "Fijación", "Fissaggio", "Крепление", "Fastgørelse", "Feste",
                 "Infästning"),
    "Nombre de voies de soufflage": ("Anzahl der Zuluftrichtungen", "Aantal toevoerrichtingen",
                                     "Número de vías de impulsión", "Numero di vie di mandata",
                                     "Число направлений притока", "Antal indblæsningsretninger",
                                     "Antall tilluftsretninger", "Antal tilluftsriktningar"),
    "Matériau": ("Werkstoff", "Materiaal", "Material", "Materiale", "Материал", "Materiale", "Materiale",
                 "Material"),
    "Ailettes de façade": ("Frontlamellen", "Frontlamellen", "Lamas frontales", "Alette frontali",
                           "Лицевые ламели", "Frontlameller", "Frontlameller", "Frontlameller"),
    "Embouts": ("Endkappen", "Eindkappen", "Tapas finales", "Tappi terminali", "Торцевые заглушки",
                "Endekapper", "Endelokk", "Ändlock"),
    "Teinte des déflecteurs": ("Farbe der Leitlamellen", "Kleur van de deflectoren", "Color de los deflectores",
                               "Colore dei deflettori", "Цвет дефлекторов", "Deflektorernes farve",
                               "Farge på deflektorene", "Deflektorernas färg"),
    "Plaque frontale": ("Frontplatte", "Frontplaat", "Placa frontal", "Piastra frontale", "Лицевая панель",
                        "Frontplade", "Frontplate", "Frontplatta"),
    "Commande": ("Betätigung", "Bediening", "Accionamiento", "Comando", "Управление", "Betjening", "Betjening",
                 "Manövrering"),
    "Joint d'étanchéité": ("Dichtung", "Afdichting", "Junta de estanqueidad", "Guarnizione di tenuta",
                           "Уплотнение", "Pakning", "Pakning", "Tätning"),
    "Média filtrant": ("Filtermedium", "Filtermedium", "Medio filtrante", "Mezzo filtrante",
                       "Фильтрующий материал", "Filtermedie", "Filtermedium", "Filtermedium"),
    "Matériau du cadre": ("Rahmenwerkstoff", "Materiaal van het frame", "Material del marco",
                          "Materiale del telaio", "Материал рамы", "Rammemateriale", "Rammemateriale",
                          "Ramens material"),
    "Cône de diffusion": ("Luftleitkegel", "Spreidingskegel", "Cono de difusión", "Cono di diffusione",
                          "Распределительный конус", "Spredekegle", "Spredekjegle", "Spridningskon"),
    "Embouts de fentes": ("Endkappen der Schlitze", "Eindkappen van de sleuven", "Tapas finales de ranuras",
                          "Tappi terminali delle feritoie", "Торцевые заглушки щелей", "Endekapper til slidser",
                          "Endelokk for slisser", "Ändlock för slitsar"),
    "Collerette de montage": ("Montagekragen", "Montagekraag", "Collarín de montaje", "Collare di montaggio",
                              "Монтажный фланец", "Monteringskrave", "Monteringskrage", "Monteringskrage"),
    "Isolation du plénum": ("Isolierung des Anschlusskastens", "Isolatie van de plenumbox",
                            "Aislamiento del plénum", "Isolamento del plenum",
                            "Изоляция камеры статического давления", "Isolering af plenumkassen",
                            "Isolasjon av tilkoblingsboksen", "Isolering av anslutningslådan"),
    "Position du piquage": ("Lage des Anschlussstutzens", "Positie van de aansluitkraag", "Posición del cuello",
                            "Posizione del collo", "Расположение патрубка", "Tilslutningsstudsens placering",
                            "Plassering av tilkoblingsstussen", "Anslutningsstosens placering"),
    "Teinte RAL": ("RAL-Farbton", "RAL-kleur", "Color RAL", "Colore RAL", "Цвет RAL", "RAL-farve", "RAL-farge",
                   "RAL-kulör"),
    # conditions
    "Peinture poudre blanche": ("Pulverbeschichtung weiß", "Witte poedercoating", "Pintura en polvo blanca",
                                "Vernice a polvere bianca", "Белая порошковая",
                                "Hvid pulverlakering", "Hvit pulverlakk", "Vit pulverlack"),
    "Peinture poudre RAL au choix": ("Pulverbeschichtung in RAL nach Wahl", "Poedercoating in RAL naar keuze",
                                     "Pintura en polvo RAL a elegir", "Vernice a polvere RAL a scelta",
                                     "Порошковая, RAL по выбору",
                                     "Pulverlakering i valgfri RAL-farve", "Pulverlakk i valgfri RAL-farge",
                                     "Pulverlack i valfri RAL-kulör"),
    "Aluminium anodisé naturel": ("Aluminium natur eloxiert", "Naturel geanodiseerd aluminium",
                                  "Aluminio anodizado natural", "Alluminio anodizzato naturale",
                                  "Натуральный анодированный алюминий", "Naturanodiseret aluminium",
                                  "Naturanodisert aluminium", "Naturanodiserad aluminium"),
    "Vis apparentes": ("Sichtbare Schrauben", "Zichtbare schroeven", "Tornillos vistos", "Viti a vista",
                       "Видимые винты", "Synlige skruer", "Synlige skruer", "Synliga skruvar"),
    "Vis centrale cachée": ("Verdeckte Mittelschraube", "Verborgen middenschroef", "Tornillo central oculto",
                            "Vite centrale nascosta", "Скрытый центральный винт", "Skjult centerskrue",
                            "Skjult senterskrue", "Dold centrumskruv"),
    "Clips à ressort": ("Federklammern", "Veerclips", "Clips de resorte", "Clip a molla", "Пружинные защёлки",
                        "Fjederclips", "Fjærklips", "Fjäderclips"),
    "4 voies": ("4 Richtungen", "4 richtingen", "4 vías", "4 vie", "4 направления", "4 retninger", "4 retninger",
                "4 riktningar"),
    "3 voies": ("3 Richtungen", "3 richtingen", "3 vías", "3 vie", "3 направления", "3 retninger", "3 retninger",
                "3 riktningar"),
    "2 voies opposées": ("2 gegenüberliegende Richtungen", "2 tegenovergestelde richtingen", "2 vías opuestas",
                         "2 vie opposte", "2 противоположных направления", "2 modsatte retninger",
                         "2 motsatte retninger", "2 motsatta riktningar"),
    "1 voie": ("1 Richtung", "1 richting", "1 vía", "1 via", "1 направление", "1 retning", "1 retning",
               "1 riktning"),
    "Aluminium": ("Aluminium", "Aluminium", "Aluminio", "Alluminio", "Алюминий", "Aluminium", "Aluminium",
                  "Aluminium"),
    "Acier": ("Stahl", "Staal", "Acero", "Acciaio", "Сталь", "Stål", "Stål", "Stål"),
    "Acier inoxydable": ("Edelstahl", "Roestvast staal", "Acero inoxidable", "Acciaio inossidabile",
                         "Нержавеющая сталь", "Rustfrit stål", "Rustfritt stål", "Rostfritt stål"),
    "Horizontales en façade": ("Horizontale Frontlamellen", "Horizontale frontlamellen",
                               "Lamas frontales horizontales", "Alette frontali orizzontali",
                               "Горизонтальные лицевые ламели", "Vandrette frontlameller",
                               "Horisontale frontlameller", "Horisontella frontlameller"),
    "Verticales en façade": ("Vertikale Frontlamellen", "Verticale frontlamellen", "Lamas frontales verticales",
                             "Alette frontali verticali", "Вертикальные лицевые ламели", "Lodrette frontlameller",
                             "Vertikale frontlameller", "Vertikala frontlameller"),
    "Sans embout": ("Ohne Endkappe", "Zonder eindkap", "Sin tapa final", "Senza tappo terminale", "Без заглушек",
                    "Uden endekappe", "Uten endelokk", "Utan ändlock"),
    "Embout d'un côté": ("Endkappe einseitig", "Eindkap aan één zijde", "Tapa final en un lado",
                         "Tappo su un lato", "Заглушка с одной стороны", "Endekappe i den ene side",
                         "Endelokk på én side", "Ändlock på ena sidan"),
    "Embouts des deux côtés": ("Endkappen beidseitig", "Eindkappen aan beide zijden",
                               "Tapas finales en ambos lados", "Tappi su entrambi i lati",
                               "Заглушки с обеих сторон", "Endekapper i begge sider", "Endelokk på begge sider",
                               "Ändlock på båda sidor"),
    "Noir": ("Schwarz", "Zwart", "Negro", "Nero", "Чёрный", "Sort", "Svart", "Svart"),
    "Blanc": ("Weiß", "Wit", "Blanco", "Bianco", "Белый", "Hvid", "Hvit", "Vit"),
    "Par vis à travers la grille": ("Mit Schraube durch das Gitter", "Met schroef door het rooster",
                                    "Con tornillo a través de la rejilla", "Con vite attraverso la griglia",
                                    "Винтом через решётку", "Med skrue gennem risten", "Med skrue gjennom risten",
                                    "Med skruv genom gallret"),
    "Par câble": ("Mit Seilzug", "Met kabel", "Con cable", "Con cavo", "Тросовым приводом", "Med kabeltræk",
                  "Med kabeltrekk", "Med vajer"),
    "Sans joint": ("Ohne Dichtung", "Zonder afdichting", "Sin junta", "Senza guarnizione", "Без уплотнения",
                   "Uden pakning", "Uten pakning", "Utan tätning"),
    "Avec joint": ("Mit Dichtung", "Met afdichting", "Con junta", "Con guarnizione", "С уплотнением",
                   "Med pakning", "Med pakning", "Med tätning"),
    "Média jetable": ("Einweg-Filtermedium", "Wegwerpfiltermedium", "Medio filtrante desechable",
                      "Mezzo filtrante monouso", "Одноразовый фильтрующий материал", "Engangsfiltermedie",
                      "Engangsfiltermedium", "Engångsfiltermedium"),
    "Média lavable": ("Waschbares Filtermedium", "Wasbaar filtermedium", "Medio filtrante lavable",
                      "Mezzo filtrante lavabile", "Моющийся фильтрующий материал", "Vaskbart filtermedie",
                      "Vaskbart filtermedium", "Tvättbart filtermedium"),
    "Acier galvanisé": ("Verzinkter Stahl", "Verzinkt staal", "Acero galvanizado", "Acciaio zincato",
                        "Оцинкованная сталь", "Galvaniseret stål", "Galvanisert stål", "Galvaniserat stål"),
    "Cône fixe": ("Fester Kegel", "Vaste kegel", "Cono fijo", "Cono fisso", "Неподвижный конус", "Fast kegle",
                  "Fast kjegle", "Fast kon"),
    "Cône motorisé": ("Kegel mit Stellmotor", "Gemotoriseerde kegel", "Cono motorizado", "Cono motorizzato",
                      "Конус с электроприводом", "Motoriseret kegle", "Motorisert kjegle", "Motoriserad kon"),
    "Sans collerette": ("Ohne Montagekragen", "Zonder montagekraag", "Sin collarín", "Senza collare",
                        "Без фланца", "Uden monteringskrave", "Uten monteringskrage", "Utan monteringskrage"),
    "Avec collerette": ("Mit Montagekragen", "Met montagekraag", "Con collarín", "Con collare", "С фланцем",
                        "Med monteringskrave", "Med monteringskrage", "Med monteringskrage"),
    "Sans isolation": ("Ohne Isolierung", "Zonder isolatie", "Sin aislamiento", "Senza isolamento",
                       "Без изоляции", "Uden isolering", "Uten isolasjon", "Utan isolering"),
    "Isolation acoustique intérieure": ("Innere Schalldämmung", "Akoestische binnenisolatie",
                                        "Aislamiento acústico interior", "Isolamento acustico interno",
                                        "Внутренняя звукоизоляция", "Indvendig lydisolering",
                                        "Innvendig lydisolasjon", "Invändig ljudisolering"),
    "Piquage latéral": ("Seitlicher Anschlussstutzen", "Zijdelingse aansluitkraag", "Cuello lateral",
                        "Collo laterale", "Боковой патрубок", "Tilslutningsstuds i siden",
                        "Tilkoblingsstuss i siden", "Anslutningsstos på sidan"),
    "Piquage par le dessus": ("Anschlussstutzen oben", "Aansluitkraag bovenaan", "Cuello superior",
                              "Collo superiore", "Верхний патрубок", "Tilslutningsstuds foroven",
                              "Tilkoblingsstuss på toppen", "Anslutningsstos upptill"),
    "Blanc pur": ("Reinweiß", "Zuiver wit", "Blanco puro", "Bianco puro", "Чисто-белый", "Ren hvid", "Ren hvit",
                  "Renvit"),
    "Blanc signalisation": ("Verkehrsweiß", "Verkeerswit", "Blanco tráfico", "Bianco traffico",
                            "Транспортный белый", "Trafikhvid", "Trafikkhvit", "Trafikvit"),
    "Aluminium blanc": ("Weißaluminium", "Blank aluminiumkleurig", "Aluminio blanco", "Alluminio brillante",
                        "Бело-алюминиевый", "Hvid aluminium", "Hvit aluminium", "Vit aluminium"),
    "Gris clair": ("Lichtgrau", "Lichtgrijs", "Gris luminoso", "Grigio luce", "Светло-серый", "Lysegrå",
                   "Lysegrå", "Ljusgrå"),
    "Gris anthracite": ("Anthrazitgrau", "Antracietgrijs", "Gris antracita", "Grigio antracite",
                        "Антрацитово-серый", "Antracitgrå", "Antrasittgrå", "Antracitgrå"),
    "Noir foncé": ("Tiefschwarz", "Gitzwart", "Negro intenso", "Nero intenso", "Насыщенный чёрный", "Dybsort",
                   "Dyp svart", "Djupsvart"),
    "Bleu gentiane": ("Enzianblau", "Gentiaanblauw", "Azul genciana", "Blu genziana", "Горечавково-синий",
                      "Ensianblå", "Søterotblå", "Gentianablå"),
    "Rouge feu": ("Feuerrot", "Vuurrood", "Rojo vivo", "Rosso fuoco", "Огненно-красный", "Ildrød", "Flammerød",
                  "Eldröd"),
    "Sans teinte": ("Ohne Farbton", "Zonder kleur", "Sin color", "Senza colore", "Без окраски", "Uden farve",
                    "Uten farge", "Utan kulör"),
}


def lignes_articles(articles, avec_ral=False):
    out = [HEADER9]
    for num, classe, caracs in articles:
        for c in caracs:
            desig, oblig, lib, valeurs = CARACS[c]
            for idc, val, defaut in valeurs:
                out.append(";".join([num, classe, c, desig, oblig, lib[0], idc, val[0], defaut]))
        # The RAL shade is a characteristic of the article too: the quote names a chosen shade by the
        # designation it finds here.
        if avec_ral:
            for idc, val, defaut in RAL:
                out.append(";".join([num, classe, RAL_CARAC, "Z_RAL", "", RAL_LIBELLE[0], idc, val[0], defaut]))
    return out


def ecrit(dossier, nom, lignes, encodage="cp1252"):
    with open(os.path.join(dossier, nom), "wb") as f:
        f.write(("\r\n".join(lignes) + "\r\n").encode(encodage))


def ligne_libelle(cle, libelles, prefixe=""):
    # Key, then one label per language: an empty cell would leave the options page without a label.
    if libelles[0] not in TRADUCTIONS:
        raise SystemExit("%s: no translation of %r" % (cle, libelles[0]))
    autres = TRADUCTIONS[libelles[0]]
    if len(autres) != len(LANGUES) - 2 or not all(a.strip() for a in autres):
        raise SystemExit("%s: %d translations of %r, %d expected" % (cle, len(autres), libelles[0], len(LANGUES) - 2))
    return ";".join([cle] + [prefixe + t for t in [libelles[0], libelles[1]] + list(autres)])


def prefixe_ral(idc):
    """A shade's number before its name in every language, so that the designer can check the colour
    the quote will order (the quote writes the number alone); "no colour" has none."""
    return "RAL %s " % idc if idc.strip() else ""


def libelles():
    """Rows of LibellesCarac.csv and LibellesCond.csv: every designation and condition id of the tables."""
    caracs, conds = {}, {}

    def ajoute(table, cle, lib):
        if table.setdefault(cle, lib) != lib:
            raise SystemExit("%s labelled twice: %r and %r" % (cle, table[cle], lib))

    for desig, _, lib, valeurs in CARACS.values():
        ajoute(caracs, desig, lib)
        for idc, val, _ in valeurs:
            ajoute(conds, idc, val)
    ajoute(caracs, "Z_RAL", RAL_LIBELLE)
    for idc, val, _ in RAL:
        ajoute(conds, idc, val)
    ral = {idc for idc, _, _ in RAL}
    return ([HEADER_LIBELLES] + [ligne_libelle(k, v) for k, v in caracs.items()],
            [HEADER_LIBELLES] + [ligne_libelle(k, v, prefixe_ral(k) if k in ral else "") for k, v in conds.items()])


def main():
    ap = argparse.ArgumentParser(description="Writes the demo option tables kmat*.csv.")
    ap.add_argument("dossier", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "Ressource"),
                    help="resource folder to write (default: %(default)s)")
    dossier = ap.parse_args().dossier
    os.makedirs(dossier, exist_ok=True)
    ecrit(dossier, "kmatTerminaux.csv", lignes_articles(TERMINAUX, avec_ral=True))
    ecrit(dossier, "kmatAccessoires.csv", lignes_articles(ACCESSOIRES))
    ral = ["Num_Carac;Desig_Carac;Oblig;Libelle_Carac;Id_Cond;Desig_Cond;Defaut"]
    for idc, val, defaut in RAL:
        ral.append(";".join([RAL_CARAC, "Z_RAL", "", RAL_LIBELLE[0], idc, val[0], defaut]))
    ecrit(dossier, "kmatRal.csv", ral)
    corr = ["Num_Arti;Num_Classe;Num_Carac"]
    for num, classe, _ in TERMINAUX:
        corr.append(";".join([num, classe, RAL_CARAC]))
    ecrit(dossier, "kmatCorrespondanceRal.csv", corr)
    carac, cond = libelles()
    ecrit(dossier, "LibellesCarac.csv", carac, "utf-8-sig")
    ecrit(dossier, "LibellesCond.csv", cond, "utf-8-sig")
    ecrit(dossier, "blackListeOptionsParDefaut.csv", LISTE_NOIRE, "ascii")


if __name__ == "__main__":
    main()
