# The Russian voice Nsh, made at build time from the Debian package
# festvox-ru (festival's msu_ru_nsh cluster-unit corpus) by the clunits
# front end into build/voices/Nsh/ (never committed) in the small form
# (8-bit mu-law, packed segmentation) with its 8 and 11 kHz modes
# (VoiceRates.cmake), target voices-russian;
# the corpus reader's tests and fuzz target, and the voice's read-back test.
# Included by tools/build-voice/CMakeLists.txt.
set(nsh_corpus /usr/share/festival/voices/russian/msu_ru_nsh_clunits)
set(nsh_notice /usr/share/doc/festvox-ru/copyright)
set(nsh_dir ${BUILDVOICE_VOICES_DIR}/Nsh)
if(EXISTS ${nsh_corpus}/lab AND EXISTS ${nsh_notice})
  voice_rates(${nsh_dir} nsh)
  add_custom_command(OUTPUT ${nsh_dir}/nsh1.ana ${nsh_dir}/voix.dsc ${voice_rates_outputs}
    COMMAND build-voice clunits ${nsh_corpus} --map ${CMAKE_CURRENT_SOURCE_DIR}/maps/ru.tsv
      --out ${nsh_dir} --name Nsh --lang ru.RUS.cp1251 --dict-lang ru --sex M
      --pitch 90,130,200 --coding mulaw --segmentation packed --notice ${nsh_notice} --level-db 1
      ${voice_rates_args}
      --source "the Debian package festvox-ru (festival's msu_ru_nsh cluster-unit corpus)"
    COMMAND ${CMAKE_COMMAND} -DDIR=${nsh_dir} -DSTEM=nsh
      -DLANGDIR=${CMAKE_CURRENT_SOURCE_DIR}/voices/ru -P ${CMAKE_CURRENT_SOURCE_DIR}/voices/AssembleVoice.cmake
    ${voice_rates_commands}
    DEPENDS build-voice maps/ru.tsv voices/ru/canaux.dsc voices/ru/rsrc.dsc voices/AssembleVoice.cmake
      voices/AssembleRate.cmake
    COMMENT "Making the Russian voice Nsh from festvox-ru"
    VERBATIM)
  add_custom_target(voices-russian ALL DEPENDS ${nsh_dir}/nsh1.ana)
  add_dependencies(voices voices-russian)

  vantor_add_gtest(russian_voice_files_tests
    SOURCES tests/RussianVoiceFilesTest.cpp
    LIBS tools::buildvoice sonaro::appl sonaro::rgl)
  target_compile_definitions(russian_voice_files_tests PRIVATE VOICE_DIR="${nsh_dir}" CORPUS_DIR="${nsh_corpus}"
    RU_MAP_PATH="${CMAKE_CURRENT_SOURCE_DIR}/maps/ru.tsv"
    INSTALL_SCRIPT="${CMAKE_SOURCE_DIR}/scripts/install-voices.sh" BUILD_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(russian_voice_files_tests PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  add_dependencies(russian_voice_files_tests voices-russian)
else()
  message(WARNING "festvox-ru is not installed (scripts/deps.sh installs it): "
    "the Russian voice is not made")
endif()

vantor_add_gtest(tools_buildvoice_clunit_tests
  SOURCES tests/ClunitCorpusTest.cpp
  LIBS tools::buildvoice)
set_target_properties(tools_buildvoice_clunit_tests PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

vantor_add_fuzz(tools_buildvoice_clunit_fuzz
  SOURCES fuzz/ClunitCorpusFuzz.cpp
  LIBS tools::buildvoice)
