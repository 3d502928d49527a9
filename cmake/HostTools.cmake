# The programs the build itself runs: the assembler that turns the firmware into ROM
# images and the generators that embed the images and the font. A native build makes
# and runs its own. A cross build cannot run what it makes, so it takes them from a
# native build of the same tree, whose folder ZELMORAND_HOST_TOOLS names (it holds
# asm6803, cut_rom, embed_font and embed_rom).
if(CMAKE_CROSSCOMPILING)
  set(ZELMORAND_HOST_TOOLS "" CACHE PATH
      "Folder of a native build's asm6803, cut_rom, embed_font and embed_rom")
  foreach(tool asm6803 cut_rom embed_font embed_rom)
    if(NOT EXISTS ${ZELMORAND_HOST_TOOLS}/${tool})
      message(FATAL_ERROR "A cross build needs ZELMORAND_HOST_TOOLS: a folder with the native "
                          "${tool} (scripts/build-windows.sh makes one).")
    endif()
  endforeach()
  set(ZELMORAND_ASM6803 ${ZELMORAND_HOST_TOOLS}/asm6803)
  set(ZELMORAND_CUT_ROM ${ZELMORAND_HOST_TOOLS}/cut_rom)
  set(ZELMORAND_EMBED_FONT ${ZELMORAND_HOST_TOOLS}/embed_font)
  set(ZELMORAND_EMBED_ROM ${ZELMORAND_HOST_TOOLS}/embed_rom)
else()
  # Target names: the build makes them before it runs them.
  set(ZELMORAND_ASM6803 asm6803)
  set(ZELMORAND_CUT_ROM cut_rom)
  set(ZELMORAND_EMBED_FONT embed_font)
  set(ZELMORAND_EMBED_ROM embed_rom)
endif()
