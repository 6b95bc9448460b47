# Copies the hand-written assets (levels, layouts, texts, fonts, data) into the build's asset
# folder.
file(MAKE_DIRECTORY "${DEST}")
if(EXISTS "${SOURCE}")
    file(COPY "${SOURCE}/" DESTINATION "${DEST}")
endif()
