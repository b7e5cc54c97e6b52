# espeak_private_home(OUT DIR): the start of a voice cutter's command that
# runs it with HOME, TMPDIR and XDG_RUNTIME_DIR in DIR, emptied first, and
# no sound server or display named. espeak-ng's audio layer loads a sound
# server's client library even when it only synthesises, and that library
# makes its runtime folders there: the cutter never meets the user's, nor
# another cutter's, and finds the same empty folder on every build.
function(espeak_private_home out dir)
  set(${out}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E env --unset=PULSE_SERVER --unset=PULSE_RUNTIME_PATH
      --unset=PULSE_STATE_PATH --unset=PULSE_CONFIG_PATH --unset=PULSE_COOKIE --unset=DISPLAY
      --unset=DBUS_SESSION_BUS_ADDRESS HOME=${dir} TMPDIR=${dir} XDG_RUNTIME_DIR=${dir}
      XDG_CONFIG_HOME=${dir}/.config
    PARENT_SCOPE)
endfunction()
