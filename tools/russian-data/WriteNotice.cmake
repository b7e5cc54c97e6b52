# Writes the NOTICE of the Russian data made from Debian packages: what was
# converted from what, then each source's own copyright file whole.
#   cmake -DOUT=file "-DNOTICES=copyright;files" -P WriteNotice.cmake
set(text "The Russian data in this folder (d.dat, d.ind, s.dat, duration.par and the other\n"
  "data files, and their description russian-data.txt) were converted at build time by\n"
  "this project's tools/russian-data from: the word list and suffix rules of hunspell-ru\n"
  "(Debian package hunspell-ru), expanded into word forms of which a part is kept, each\n"
  "with the stress and the letter yo of espeak-ng's Russian transcription (espeak-ng-data);\n"
  "and the median phone durations of the labels of festival's Russian corpus msu_ru_nsh\n"
  "(festvox-ru). The notices of the sources follow.\n")
string(JOIN "" text ${text})
foreach(n ${NOTICES})
  if(EXISTS ${n})
    file(READ ${n} body)
    string(APPEND text "\n==== ${n} ====\n${body}")
  endif()
endforeach()
file(WRITE ${OUT} "${text}")
