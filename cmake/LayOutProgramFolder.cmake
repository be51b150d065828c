# Lays out the program folder beside the executable. An existing settings file is the
# operator's and is never overwritten.
foreach(sub Drawing ILDAimage Frames Section Effect EffectLIST Sequence Music quickframe/Default quickList)
  file(MAKE_DIRECTORY ${PROGRAM_DIR}/${sub})
endforeach()
if(NOT EXISTS ${PROGRAM_DIR}/Vantoro02.ini)
  execute_process(COMMAND ${WRITE_DEFAULT_INI} ${PROGRAM_DIR}/Vantoro02.ini COMMAND_ERROR_IS_FATAL ANY)
endif()
