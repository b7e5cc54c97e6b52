# Runs the data makers twice, in WORK/a and WORK/b, and fails when any file
# they write differs. The two runs differ in all that must not matter:
# HOME, TMPDIR and TZ, the times of their input copies, a stray catalogue
# beside the named ones, and the runtime folder of the sound server's
# library that espeak-ng loads: in a there is no XDG_RUNTIME_DIR and the
# voice cutter is the first process of its HOME and TMPDIR (the library
# makes its folder with a name from rand()), in b there is one and other
# espeak-ng processes came first.
#   cmake -DWORK=DIR -DBIN=DIR -DSOURCE=DIR -DBUILD=DIR "-DDE_CATALOGUES=A|B..."
#     "-DRU_CATALOGUES=A|B..." -DSTRAY_DIR=DIR -P RunTwice.cmake
# BIN holds the makers, BUILD the build tree (its English stress table),
# STRAY_DIR the locale folder of the stray catalogues (coreutils.mo of fr
# beside the German ones, of uk beside the Russian ones).
foreach(v WORK BIN SOURCE BUILD DE_CATALOGUES RU_CATALOGUES STRAY_DIR)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "RunTwice.cmake: ${v} not given")
  endif()
endforeach()
string(REPLACE "|" ";" DE_CATALOGUES "${DE_CATALOGUES}")
string(REPLACE "|" ";" RU_CATALOGUES "${RU_CATALOGUES}")
set(ru_corpus /usr/share/festival/voices/russian/msu_ru_nsh_clunits)

# run(RUN NAME COMMAND...): one maker in RUN's environment; fails the check
# when it fails.
function(run r name)
  set(d ${WORK}/${r})
  if(r STREQUAL "a")
    set(env --unset=XDG_RUNTIME_DIR TZ=UTC)
  else()
    set(env XDG_RUNTIME_DIR=${d}/run TZ=Pacific/Kiritimati)
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${env} HOME=${d}/home TMPDIR=${d}/tmp ${ARGN}
    RESULT_VARIABLE rc OUTPUT_FILE ${d}/${name}.log ERROR_FILE ${d}/${name}.err)
  if(NOT rc EQUAL 0)
    file(READ ${d}/${name}.err err)
    message(FATAL_ERROR "${name} failed in run ${r} (${rc}): ${err}")
  endif()
endfunction()

# copies(RUN OUT LANG FILES...): the catalogues copied into RUN's own
# locale folder; OUT their new paths.
function(copies r out lang stray)
  set(into ${WORK}/${r}/locale/${lang}/LC_MESSAGES)
  file(MAKE_DIRECTORY ${into})
  set(paths)
  foreach(f IN LISTS ARGN)
    get_filename_component(n ${f} NAME)
    file(COPY_FILE ${f} ${into}/${n})
    list(APPEND paths ${into}/${n})
  endforeach()
  if(r STREQUAL "b")
    # Another package's catalogue where the named ones lie: never read.
    file(COPY_FILE ${STRAY_DIR}/${stray}/LC_MESSAGES/coreutils.mo ${into}/stray.mo)
  endif()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

function(voice r)
  set(o ${WORK}/${r}/out/Lucia)
  file(MAKE_DIRECTORY ${o})
  run(${r} build-voice ${BIN}/build-voice espeak es+f3 --map ${SOURCE}/tools/build-voice/maps/es.tsv
    --out ${o} --name Lucia --stem lucia --lang es.ESP.iso8859-1 --dict-lang es --sex F --prosody regr
    --notice /usr/share/doc/espeak-ng-data/copyright --coding mulaw --segmentation packed
    --prosody-pitch 70,100,200 --source "Debian package espeak-ng-data, espeak-ng voice es+f3")
endfunction()

function(german r)
  set(o ${WORK}/${r}/out/german)
  file(MAKE_DIRECTORY ${o})
  copies(${r} de de fr ${DE_CATALOGUES})
  run(${r} german-data ${BIN}/german-data /usr/share/dict/ngerman ${o}
    ${SOURCE}/tools/abbreviations/german.txt ${de})
  run(${r} german-prosody ${BIN}/german-prosody ${o} --max-sentences 600 ${de})
  file(COPY_FILE ${SOURCE}/tools/build-voice/voices/de/rsrc.dsc ${o}/rsrc.dsc)
  run(${r} german-morph-image ${BIN}/german-morph-image ${o}/rsrc.dsc)
endfunction()

function(russian r)
  set(o ${WORK}/${r}/out/russian)
  file(MAKE_DIRECTORY ${o})
  copies(${r} ru ru uk ${RU_CATALOGUES})
  run(${r} russian-data ${BIN}/russian-data /usr/share/hunspell/ru_RU.dic /usr/share/hunspell/ru_RU.aff
    ${ru_corpus} ${SOURCE}/tools/build-voice/maps/ru.tsv ${SOURCE}/tools/russian-data/prosody.txt ${o}
    --texts /usr/share/games/fortunes/ru ${ru})
endfunction()

# The English stress table's block, of a copy of the build's text with
# its own time.
function(english r)
  set(o ${WORK}/${r}/out/english)
  file(MAKE_DIRECTORY ${o})
  file(COPY_FILE ${BUILD}/english-data/stress_table ${o}/stress_table)
  if(r STREQUAL "b")
    execute_process(COMMAND touch -d "2001-02-03 04:05:06" ${o}/stress_table)
  endif()
  run(${r} make-english-blocks ${BIN}/make-english-blocks stress ${o}/stress_table)
endfunction()

file(REMOVE_RECURSE ${WORK})
foreach(r a b)
  foreach(sub home tmp run out)
    file(MAKE_DIRECTORY ${WORK}/${r}/${sub})
  endforeach()
endforeach()
voice(a)
german(a)
russian(a)
english(a)
german(b)
voice(b)
english(b)
russian(b)

file(GLOB_RECURSE made_a RELATIVE ${WORK}/a/out ${WORK}/a/out/*)
file(GLOB_RECURSE made_b RELATIVE ${WORK}/b/out ${WORK}/b/out/*)
list(SORT made_a)
list(SORT made_b)
if(NOT made_a STREQUAL made_b)
  message(FATAL_ERROR "the two runs wrote different files:\n a: ${made_a}\n b: ${made_b}")
endif()
set(differ)
foreach(f IN LISTS made_a)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a/out/${f} ${WORK}/b/out/${f}
    RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differ ${f})
  endif()
endforeach()
list(LENGTH made_a n)
if(differ)
  string(REPLACE ";" "\n  " differ "${differ}")
  message(FATAL_ERROR "of ${n} files made twice, these differ:\n  ${differ}")
endif()
message(STATUS "${n} files made twice, every byte the same")
