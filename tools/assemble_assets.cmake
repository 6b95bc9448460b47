# Copies the hand-written assets into the build's asset folder, then fills in fonts the game's
# layouts name but the repo does not ship, from the system's DejaVu Sans Bold (fonts-dejavu-core).
file(MAKE_DIRECTORY "${DEST}")
if(EXISTS "${SOURCE}")
    file(COPY "${SOURCE}/" DESTINATION "${DEST}")
endif()
set(fallback_font "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
foreach(font
        fonts/MergePro-Bold.ttf
        fonts/CarterOne.ttf
        ccs/Resource/Font/MergePro-Bold.ttf
        ccs/Resource/Font/CarterOne.ttf)
    if(NOT EXISTS "${SOURCE}/${font}" AND EXISTS "${fallback_font}")
        get_filename_component(dir "${DEST}/${font}" DIRECTORY)
        file(MAKE_DIRECTORY "${dir}")
        file(COPY_FILE "${fallback_font}" "${DEST}/${font}" ONLY_IF_DIFFERENT)
    endif()
endforeach()
