# The WebAssembly build: the web page (site/) and `strav calc` for node (strav.js).

# The batch commands (`strav calc`, `strav line`, `strav synth`) under node, with the real file
# system for their output files.
strav_executable(strav
  SOURCES ${cli_batch_sources} web/calc_only_program.cpp LIBS ${cli_batch_libraries})
set_target_properties(strav PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
strav_export_folder(strav ${CMAKE_CURRENT_SOURCE_DIR})
target_link_options(strav PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1 "-sEXPORTED_FUNCTIONS=['_main','_fflush']" "-sEXPORTED_RUNTIME_METHODS=['callMain']")

# The page: the program on the canvas, its settings in the browser's local storage. Asyncify lets the front-end's
# wait yield to the browser, so the command loop runs as it does natively.
set(site ${PROJECT_BINARY_DIR}/site)
strav_executable(strav_page SOURCES web/page_main.cpp web/page_exports.cpp
  LIBS control frontend_web analysis)
set_target_properties(strav_page PROPERTIES OUTPUT_NAME strav RUNTIME_OUTPUT_DIRECTORY ${site})
strav_export_folder(strav_page ${CMAKE_CURRENT_SOURCE_DIR})
# Room to spare for the frames a wait saves (a prompt inside a command inside the loop); Asyncify's
# default is 4 KiB.
target_link_options(strav_page PRIVATE -sENVIRONMENT=web -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_strav_web_key','_strav_web_key_name','_strav_web_restart','_strav_web_settings_line','_strav_web_save_now','_strav_web_settings_problem','_strav_web_calc_options','_strav_web_settings_limit','_strav_web_field_key']"
  "-sEXPORTED_RUNTIME_METHODS=['stringToUTF8','UTF8ToString','FS']")
# The page's own files (the canvas's page, its keys and buttons) beside the program.
set(site_sources ${PROJECT_SOURCE_DIR}/frontends/web/site)
set(site_outputs)
foreach(file index.html strav-page.js page-storage.js page-layout.js page-keys.js page-pictures.js
    strav-page.css favicon.svg manifest.webmanifest service-worker.js strav-worker.js)
  add_custom_command(OUTPUT ${site}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${site_sources}/${file} ${site}/${file}
    DEPENDS ${site_sources}/${file})
  list(APPEND site_outputs ${site}/${file})
endforeach()
# The installed program's icon is the installed page's too.
add_custom_command(OUTPUT ${site}/strav-icon.svg
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/strav.svg ${site}/strav-icon.svg
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/strav.svg)
list(APPEND site_outputs ${site}/strav-icon.svg)
add_custom_target(site_files ALL DEPENDS ${site_outputs})

# The page's worker: `strav calc` for the pictures beside the screen and the sweep's downloads.
strav_executable(strav_plots SOURCES web/plot_worker.cpp ${cli_batch_sources} web/calc_only_program.cpp
  LIBS ${cli_batch_libraries})
set_target_properties(strav_plots PROPERTIES OUTPUT_NAME strav-plots RUNTIME_OUTPUT_DIRECTORY ${site})
strav_export_folder(strav_plots ${CMAKE_CURRENT_SOURCE_DIR})
target_link_options(strav_plots PRIVATE -sENVIRONMENT=worker -sALLOW_MEMORY_GROWTH=1 -sINVOKE_RUN=0
  "-sEXPORTED_FUNCTIONS=['_strav_plots_calc']" "-sEXPORTED_RUNTIME_METHODS=['ccall','FS']")
