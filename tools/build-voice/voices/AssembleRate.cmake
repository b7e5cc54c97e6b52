# Completes a voice's folder at another rate that build-voice wrote
# (--also-rate): its voice file from the voice's line, and the voice's own
# channel file with the synthesis set's output rate (/n) set to the rate.
#   cmake -DDIR=voice-folder -DSUB=rate-folder -DSTEM=stem -DRATE=hz -P AssembleRate.cmake
file(READ ${SUB}/${STEM}.voix line)
file(WRITE ${SUB}/voix.dsc "// The voice at ${RATE} Hz, made by build-voice (see NOTICE)\n${line}")
file(READ ${DIR}/canaux.dsc channel)
string(REGEX MATCHALL "/n [0-9]+" rates "${channel}")
list(LENGTH rates n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "${DIR}/canaux.dsc: one output rate (/n) expected, found ${n}")
endif()
string(REGEX REPLACE "/n [0-9]+" "/n ${RATE}" channel "${channel}")
file(WRITE ${SUB}/canaux.dsc "${channel}")
