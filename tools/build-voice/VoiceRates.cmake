# The lower-rate modes of every voice the build makes: each voice folder
# DIR gets DIR/08 and DIR/11, the same units resampled to 8,000 and
# 11,025 Hz by the build-voice run that makes the 16 kHz voice (its
# analysis runs once), each with the voice's channel at that rate and its
# voice line. The rate folders hold only what depends on the rate; the
# language's data and resource file stay in DIR (scripts/install-voices.sh
# gives the engine DIR/rsrc.dsc for every rate).
# Included by every CMakeLists.txt that makes voices.
include_guard(GLOBAL)

# voice_rates(DIR STEM): sets, in the caller's scope,
#   voice_rates_args     the build-voice options that write the copies,
#   voice_rates_outputs  their files,
#   voice_rates_commands the COMMANDs that complete them, to run once DIR
#                        holds its channel file.
function(voice_rates dir stem)
  set(args)
  set(outputs)
  set(commands)
  foreach(rate 8000 11025)
    math(EXPR khz "${rate} / 1000")
    if(khz LESS 10)
      set(khz 0${khz})
    endif()
    set(sub ${dir}/${khz})
    list(APPEND args --also-rate ${rate}:${sub})
    list(APPEND outputs ${sub}/${stem}1.ana ${sub}/voix.dsc ${sub}/canaux.dsc)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -DSUB=${sub} -DSTEM=${stem}
      -DRATE=${rate} -P ${CMAKE_SOURCE_DIR}/tools/build-voice/voices/AssembleRate.cmake)
  endforeach()
  set(voice_rates_args ${args} PARENT_SCOPE)
  set(voice_rates_outputs ${outputs} PARENT_SCOPE)
  set(voice_rates_commands ${commands} PARENT_SCOPE)
endfunction()
