# The machine's firmware, written for this project in 65C02 assembly and
# assembled with ca65/ld65, and the demo disk. The build lays them out in
# build/demo, the directory the emulator runs in: Apple.ROM, Floppy.ROM,
# Serial.ROM and Floppy6A.dsk (drive 1 of slot 6).
find_program(CA65 ca65 REQUIRED)
find_program(LD65 ld65 REQUIRED)

set(FIRMWARE_SOURCE_DIR ${CMAKE_SOURCE_DIR}/firmware)
set(FIRMWARE_OBJECT_DIR ${CMAKE_BINARY_DIR}/firmware)
set(DEMO_DIR ${CMAKE_BINARY_DIR}/demo)
file(GLOB FIRMWARE_INCLUDES CONFIGURE_DEPENDS ${FIRMWARE_SOURCE_DIR}/include/*.inc)

# Assembles the sources (relative to firmware/) and links them with the linker
# configuration into output; its map goes beside the objects.
function(assemble_firmware output config)
  get_filename_component(image ${output} NAME_WE)
  set(objects)
  foreach(source ${ARGN})
    get_filename_component(group ${source} DIRECTORY)
    get_filename_component(name ${source} NAME_WE)
    set(object ${FIRMWARE_OBJECT_DIR}/${group}/${name}.o)
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${FIRMWARE_OBJECT_DIR}/${group}
      COMMAND ${CA65} --cpu 65SC02 -I ${FIRMWARE_SOURCE_DIR}/include -o ${object} ${FIRMWARE_SOURCE_DIR}/${source}
      DEPENDS ${FIRMWARE_SOURCE_DIR}/${source} ${FIRMWARE_INCLUDES}
      COMMENT "Assembling ${source}"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DEMO_DIR}
    COMMAND ${LD65} -C ${FIRMWARE_SOURCE_DIR}/${config} -o ${output}
            -m ${FIRMWARE_OBJECT_DIR}/${image}.map ${objects}
    DEPENDS ${objects} ${FIRMWARE_SOURCE_DIR}/${config}
    COMMENT "Linking ${image}"
    VERBATIM)
endfunction()

file(GLOB MONITOR_SOURCES CONFIGURE_DEPENDS RELATIVE ${FIRMWARE_SOURCE_DIR} ${FIRMWARE_SOURCE_DIR}/monitor/*.s)
file(GLOB DEMO_SOURCES CONFIGURE_DEPENDS RELATIVE ${FIRMWARE_SOURCE_DIR} ${FIRMWARE_SOURCE_DIR}/demo/*.s)
list(REMOVE_ITEM DEMO_SOURCES demo/boot_sector.s)

assemble_firmware(${DEMO_DIR}/Apple.ROM apple_rom.cfg ${MONITOR_SOURCES})
assemble_firmware(${DEMO_DIR}/Floppy.ROM floppy.cfg floppy/boot_rom.s)
assemble_firmware(${DEMO_DIR}/Serial.ROM serial.cfg serial/serial_rom.s)
assemble_firmware(${FIRMWARE_OBJECT_DIR}/hard_disk_rom.bin hard_disk.cfg hard_disk/hard_disk_rom.s)

# The hard disk card's ROM is part of the program, as a header.
set(HARD_DISK_ROM_HEADER ${CMAKE_BINARY_DIR}/generated/hard_disk_rom.h)
add_custom_command(
  OUTPUT ${HARD_DISK_ROM_HEADER}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${FIRMWARE_OBJECT_DIR}/hard_disk_rom.bin -DOUTPUT=${HARD_DISK_ROM_HEADER}
          -DNAME=kHardDiskRom -P ${CMAKE_SOURCE_DIR}/cmake/embed_binary.cmake
  DEPENDS ${FIRMWARE_OBJECT_DIR}/hard_disk_rom.bin ${CMAKE_SOURCE_DIR}/cmake/embed_binary.cmake
  COMMENT "Embedding the hard disk ROM")
target_sources(apple2_cards PRIVATE ${HARD_DISK_ROM_HEADER})
assemble_firmware(${FIRMWARE_OBJECT_DIR}/boot_sector.bin boot_sector.cfg demo/boot_sector.s)
assemble_firmware(${FIRMWARE_OBJECT_DIR}/demo.bin demo.cfg ${DEMO_SOURCES})

add_executable(make_demo_disk tools/make_demo_disk.cpp cards/nibble_codec.cpp)
target_include_directories(make_demo_disk PRIVATE ${CMAKE_SOURCE_DIR})

# The disk as built stays in build/firmware, where the tests take it from; the
# copy in build/demo is the user's, which the demo rewrites at every boot. It is
# replaced only when the disk itself is built anew.
add_custom_command(
  OUTPUT ${FIRMWARE_OBJECT_DIR}/Floppy6A.dsk
  COMMAND make_demo_disk ${FIRMWARE_OBJECT_DIR}/Floppy6A.dsk ${FIRMWARE_OBJECT_DIR}/boot_sector.bin ${FIRMWARE_OBJECT_DIR}/demo.bin
  DEPENDS make_demo_disk ${FIRMWARE_OBJECT_DIR}/boot_sector.bin ${FIRMWARE_OBJECT_DIR}/demo.bin
  COMMENT "Writing the demo disk"
  VERBATIM)
add_custom_command(
  OUTPUT ${DEMO_DIR}/Floppy6A.dsk
  COMMAND ${CMAKE_COMMAND} -E copy ${FIRMWARE_OBJECT_DIR}/Floppy6A.dsk ${DEMO_DIR}/Floppy6A.dsk
  DEPENDS ${FIRMWARE_OBJECT_DIR}/Floppy6A.dsk
  VERBATIM)

add_custom_target(firmware ALL
  DEPENDS ${DEMO_DIR}/Apple.ROM ${DEMO_DIR}/Floppy.ROM ${DEMO_DIR}/Serial.ROM ${DEMO_DIR}/Floppy6A.dsk
          ${FIRMWARE_OBJECT_DIR}/Floppy6A.dsk)

# The emulator is run in build/demo and the tests use its files, so building
# either builds the firmware too; both targets are defined after this file.
cmake_language(DEFER CALL add_dependencies apple2 firmware)
cmake_language(DEFER CALL add_dependencies apple2_tests firmware)
