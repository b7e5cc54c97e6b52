# Copies an abbreviation file into a voice folder when the build made that
# voice (a voice whose package is missing has no folder).
#   cmake -DFILE=abbreviation-file -DINTO=voice-folder -P CopyIntoVoice.cmake
if(NOT IS_DIRECTORY ${INTO})
  return()
endif()
get_filename_component(name ${FILE} NAME)
file(COPY_FILE ${FILE} ${INTO}/${name} ONLY_IF_DIFFERENT)
