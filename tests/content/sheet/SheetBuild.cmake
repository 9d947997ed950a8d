# Writes the contact sheet's build.json into its staging folder: the game's own build.json with
# level 0's scene replaced by the sheet's, so that every other level (the stages) and every shared
# asset stays the game's, plus the sheet's script.
#   cmake -DGAME=<content>/build.json -DOUT=<staging>/build.json -P SheetBuild.cmake
file(READ ${GAME} manifest)
string(JSON manifest SET "${manifest}" levels 0 scene "[\"scenes/ContactSheet.json\"]")
string(JSON manifest SET "${manifest}" scripts "[\"scripts\"]")
file(WRITE ${OUT} "${manifest}\n")
