#!/usr/bin/env bash
# Draws the pictures of the PDF report into Ressource/ with ImageMagick (installed by install-deps.sh):
# the page header's title, the maker's logo, the cover's background, default project picture and
# product title, the empty-room sketch of the room page and the two season icons. Drawn large, then
# scaled to about 170 dpi at their printed size (60 for the pale background): the report embeds every
# picture at its own pixel size on every page, so pixels cost time and file size.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=Ressource
FONT_DIR=/usr/share/fonts/truetype/liberation2
[ -d "$FONT_DIR" ] || FONT_DIR=/usr/share/fonts/truetype/liberation
BOLD="$FONT_DIR/LiberationSans-Bold.ttf"
ACCENT="#F2BA1F"
DARK="#3A4650"
# Fixed dates so that a rerun gives the same bytes.
STRIP=(-depth 8 -strip -define png:exclude-chunks=date,time)

# Page header title: 18 x 1.4 cm. The product's name only: the page writes the report's title beside
# it in the report's language.
convert -size 1800x140 xc:white \
  -fill "$ACCENT" -draw "rectangle 0,30 14,110" \
  -font "$BOLD" -pointsize 64 -fill "$DARK" -annotate +40+95 "Skarvion Quilmo 3D" \
  -resize 1200x94 "${STRIP[@]}" "$OUT/Skarvion_Quilmo_3D_Titre.png"

# Maker's logo: 3.8 x 0.7 cm.
convert -size 760x140 xc:white \
  -fill "$DARK" -draw "roundrectangle 0,10 130,130 18,18" \
  -fill "$ACCENT" -draw "circle 65,70 65,35" \
  -fill white -draw "circle 65,70 65,52" \
  -font "$BOLD" -pointsize 104 -fill "$DARK" -annotate +150+112 "ORVAN" \
  -resize 380x70 -strip -quality 92 "$OUT/Orvan_Logo.jpg"

# Cover background: 19 x 27.4 cm, pale so that the text over it stays readable.
convert -size 950x1370 gradient:"#FFFFFF-#EEF2F5" \
  -fill "#F2BA1F22" -draw "polygon 0,1370 950,980 950,1370" \
  -fill "#3A465014" -draw "polygon 0,1370 0,1120 700,1370" \
  -stroke "#3A465018" -strokewidth 3 -fill none \
  -draw "bezier 0,700 300,560 600,820 950,640" \
  -draw "bezier 0,760 300,620 600,880 950,700" \
  -resize 570x822 -strip -quality 90 "$OUT/Fond_35PC_Impression.jpg"

# Default project picture: 19 x 5.5 cm, a building front.
convert -size 1140x330 xc:"#F4F6F8" \
  -fill "#D9DEE3" -draw "rectangle 300,60 840,330" \
  -fill "#C5CCD3" -draw "rectangle 840,130 1000,330" -draw "rectangle 160,150 300,330" \
  -fill "#9FB4C7" \
  -draw "rectangle 340,90 420,140" -draw "rectangle 460,90 540,140" -draw "rectangle 600,90 680,140" -draw "rectangle 720,90 800,140" \
  -draw "rectangle 340,170 420,220" -draw "rectangle 460,170 540,220" -draw "rectangle 600,170 680,220" -draw "rectangle 720,170 800,220" \
  -fill "$DARK" -draw "rectangle 530,250 610,330" \
  -fill "$ACCENT" -draw "rectangle 0,322 1140,330" \
  -resize 760x220 -strip -quality 90 "$OUT/fondProjetDefaut.jpg"

# Product title of the cover: 19 x 1.2 cm.
convert -size 1900x120 xc:white \
  -font "$BOLD" -pointsize 84 -fill "$DARK" -gravity center -annotate +0+0 "Skarvion Quilmo 3D" \
  -fill "$ACCENT" -draw "rectangle 0,112 1900,120" \
  -resize 1140x72 "${STRIP[@]}" "$OUT/SkarvionQuilmo3D.png"

# Empty room sketch of the room page: 4.2 x 4 cm. The room page writes the width above it, the height
# on its left and the length under it, so the box keeps to the upper right.
convert -size 420x400 xc:white -fill none -stroke "$DARK" -strokewidth 4 \
  -draw "polygon 90,130 180,60 400,60 310,130" \
  -draw "rectangle 90,130 310,300" \
  -draw "polygon 310,130 400,60 400,230 310,300" \
  -stroke "#A0A0A0" -strokewidth 2 -draw "line 90,300 180,230" -draw "line 180,230 400,230" -draw "line 180,60 180,230" \
  -stroke "$ACCENT" -strokewidth 3 \
  -draw "line 320,140 405,73" -draw "line 70,130 70,300" -draw "line 90,320 310,320" \
  "${STRIP[@]}" "$OUT/LocalVide.png"

# Season icons: 48 x 48 pixels.
convert -size 48x48 xc:white -fill "$ACCENT" -stroke "#E08A00" -strokewidth 2 -draw "circle 24,24 24,12" \
  -draw "line 24,2 24,8" -draw "line 24,40 24,46" -draw "line 2,24 8,24" -draw "line 40,24 46,24" \
  -draw "line 8,8 12,12" -draw "line 36,36 40,40" -draw "line 8,40 12,36" -draw "line 36,12 40,8" \
  -type TrueColor BMP3:"$OUT/ete.bmp"
convert -size 48x48 xc:white -stroke "#2F7FC1" -strokewidth 3 \
  -draw "line 24,4 24,44" -draw "line 7,14 41,34" -draw "line 7,34 41,14" \
  -draw "line 18,6 24,12" -draw "line 30,6 24,12" -draw "line 18,42 24,36" -draw "line 30,42 24,36" \
  -type TrueColor BMP3:"$OUT/hiver.bmp"
echo "Report pictures written to $OUT/"
