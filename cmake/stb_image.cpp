// The one copy of the stb_image decoder in the program, shared by the pictures
// (assets/) and the headless window's PNG reader.

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
