# Copies the English data that exist (the duration models only once their
# writer is built) into a voice folder, and the data's NOTICE as
# NOTICE.english-data (or NAME). Also used by tools/french-data.
#   cmake -DFILES=a|b -DINTO=voice-folder [-DNAME=notice-name] -P CopyVoiceData.cmake
if(NOT IS_DIRECTORY ${INTO})
  return()
endif()
string(REPLACE "|" ";" files "${FILES}")
foreach(f ${files})
  if(EXISTS ${f})
    get_filename_component(name ${f} NAME)
    if(name STREQUAL "NOTICE")
      if(NAME)
        set(name ${NAME})
      else()
        set(name NOTICE.english-data)
      endif()
    endif()
    file(COPY_FILE ${f} ${INTO}/${name} ONLY_IF_DIFFERENT)
  endif()
endforeach()
