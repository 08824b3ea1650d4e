#!/bin/sh
# Draws the demo pictures of the teaching-load report (report/templates): an
# emblem for the institution and two made-up scribbles standing in for the
# scanned signatures of faculties "L" and "P". They are drawings, not anyone's
# signature. Needs ImageMagick's convert.
set -e
cd "$(dirname "$0")/../report/templates"
convert -size 240x240 xc:none -fill none -stroke '#1f3a7a' -strokewidth 10 -draw "circle 120,120 120,12" \
  -strokewidth 4 -draw "circle 120,120 120,34" -fill '#1f3a7a' -stroke none -draw "polygon 120,60 170,150 70,150" \
  -fill white -draw "polygon 120,95 145,140 95,140" logo.png
convert -size 360x150 xc:none -fill none -stroke '#1b2f8f' -strokewidth 5 -draw "bezier 20,110 60,10 90,140 130,60" \
  -draw "bezier 130,60 160,10 180,130 220,70" -draw "bezier 220,70 250,30 280,120 340,40" -draw "line 40,128 300,118" ttd-l.png
convert -size 360x150 xc:none -fill none -stroke '#1b2f8f' -strokewidth 5 -draw "bezier 25,90 50,20 80,20 95,100" \
  -draw "bezier 95,100 120,140 150,20 190,80" -draw "bezier 190,80 220,130 260,10 330,70" \
  -draw "ellipse 120,85 100,30 200,340" ttd-p.png
