# Checks the source levels, run as a script at every build:
#   cmake -DSOURCE_DIR=<src> -DGUI_HEADERS=<QtGui dir> -DWIDGETS_HEADERS=<QtWidgets dir>
#         -P checklayers.cmake
# No file of canvas/, spritefiles/, palette/ or document/ may include a Qt Gui or Widgets
# header, a shell/ header or an images/ header; no file of images/ or cli/ may include a Qt
# Widgets header or a shell/ header. A folder is matched anywhere in the included name, so
# "../shell/mainwindow.h" counts as well as "shell/mainwindow.h". Folders that do not exist are skipped. Qt Core's include root would let
# such an include compile, so the build itself cannot be relied on to refuse it.
set(core_folders canvas spritefiles palette document)
set(images_folders images cli)

# True (in out) when the included name is a header of the Qt module whose own header
# folder is dir (QtGui, QtWidgets): "QColor", "QtGui/QColor", "QtGui".
function(is_module_header name dir out)
  get_filename_component(module "${dir}" NAME)
  set(hit FALSE)
  if(name MATCHES "^${module}(/|$)")
    set(hit TRUE)
  elseif(NOT name MATCHES "/" AND EXISTS "${dir}/${name}")
    set(hit TRUE)
  endif()
  set(${out} ${hit} PARENT_SCOPE)
endfunction()

set(faults "")
foreach(level core images)
  foreach(folder IN LISTS ${level}_folders)
    if(NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}")
      continue()
    endif()
    file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(file IN LISTS files)
      file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" name "${line}")
        set(why "")
        is_module_header("${name}" "${WIDGETS_HEADERS}" widgets)
        is_module_header("${name}" "${GUI_HEADERS}" gui)
        if(name MATCHES "(^|/)shell/")
          set(why "a shell header")
        elseif(name MATCHES "(^|/)images/" AND level STREQUAL "core")
          set(why "an image library header")
        elseif(widgets)
          set(why "a Qt Widgets header")
        elseif(gui AND level STREQUAL "core")
          set(why "a Qt Gui header")
        endif()
        if(why)
          file(RELATIVE_PATH where "${SOURCE_DIR}" "${file}")
          list(APPEND faults "src/${where} includes ${why}: ${name}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Source levels broken:\n  ${text}\n"
                      "canvas/, spritefiles/, palette/ and document/ use Qt Core only; images/ "
                      "uses no widget; nothing below shell/ includes shell/.")
endif()
