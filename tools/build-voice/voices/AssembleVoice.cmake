# Completes a voice folder that build-voice wrote: the voice file from the
# voice's own line, and the language's channel and resource files.
#   cmake -DDIR=voice-folder -DSTEM=stem -DLANGDIR=voices/<lang> -P AssembleVoice.cmake
file(READ ${DIR}/${STEM}.voix line)
file(WRITE ${DIR}/voix.dsc "// The voice, made by build-voice (see NOTICE)\n${line}")
configure_file(${LANGDIR}/canaux.dsc ${DIR}/canaux.dsc COPYONLY)
configure_file(${LANGDIR}/rsrc.dsc ${DIR}/rsrc.dsc COPYONLY)
