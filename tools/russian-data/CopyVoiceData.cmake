# Copies the Russian data into a voice folder's "russian" (the data's
# NOTICE as NOTICE.russian-data beside the voice's own) and names that
# folder in the voice's resource file (Syc.Russkij.DataDir, relative: the
# engine takes it beside the resource file, so the voice folder is the same
# whatever the build tree's path).
#   cmake -DFROM=data-folder -DINTO=voice-folder -P CopyVoiceData.cmake
if(NOT IS_DIRECTORY ${INTO} OR NOT EXISTS ${FROM}/d.dat)
  return()
endif()
file(MAKE_DIRECTORY ${INTO}/russian)
file(GLOB files ${FROM}/*)
foreach(f ${files})
  get_filename_component(name ${f} NAME)
  if(name STREQUAL "NOTICE")
    file(COPY_FILE ${f} ${INTO}/NOTICE.russian-data ONLY_IF_DIFFERENT)
  elseif(NOT name STREQUAL "russian-data.txt")
    file(COPY_FILE ${f} ${INTO}/russian/${name} ONLY_IF_DIFFERENT)
  endif()
endforeach()
set(rsrc ${INTO}/rsrc.dsc)
if(EXISTS ${rsrc})
  file(STRINGS ${rsrc} lines)
  set(text "")
  foreach(l ${lines})
    if(NOT l MATCHES "^Syc\\.Russkij\\.DataDir")
      string(APPEND text "${l}\n")
    endif()
  endforeach()
  string(APPEND text "Syc.Russkij.DataDir : russian\n")
  file(WRITE ${rsrc} "${text}")
endif()
