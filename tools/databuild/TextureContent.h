// TextureContent: texture objects made from pictures. Every source (PNG and JPEG files through
// the engine's decoders, the "solid", "checker" and "SoftSpot" generators) becomes pictures that one path
// turns into a texture's fields: converted to the wanted format by the engine's pixel kit, mip
// maps rebuilt when asked, and the sizes, format, image count and "image data" filled in.
//
// Threads: the data-build tool's one thread.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

class Image;

// Decodes PNG or JPEG bytes; false with `error` when neither decoder takes them.
bool DecodeTexturePicture(const std::string& bytes, std::unique_ptr<Image>& picture, std::string& error);

// Fills a texture's fields (Texture2D layout) from equally sized pictures, one per image.
// `format` is a format name ("RGB565", "ARGB32", ...) or empty for the first picture's own;
// mipMap rebuilds the chain. classID picks the shape rules (a cube map takes six square faces).
// False with `error` for a format the build cannot make or a shape the class refuses.
bool MakeTextureFields(int classID, const std::vector<const Image*>& pictures, const std::string& format, bool mipMap,
                       nlohmann::ordered_json& fields, std::string& error);

// The picture an earlier MakeTextureFields stored in `fields` (uncompressed, image 0, level 0).
bool PictureFromTextureFields(const nlohmann::ordered_json& fields, std::unique_ptr<Image>& picture,
                              std::string& error);

// Generators: {"width", "height", "color": [r, g, b, a]} and {"width", "height", "cell",
// "colors": [[r, g, b, a], [r, g, b, a]]} (channels 0..255), as RGBA32 textures.
bool GenerateSolidTexture(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields, std::string& error);
bool GenerateCheckerTexture(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields,
                            std::string& error);
// {"width", "height", "border", "fill": [r, g, b, a], "edge": [r, g, b, a]}: a flat tile, `fill`
// inside a frame of `edge` that is `border` texels wide on every side (GUI skin tiles).
bool GenerateBorderedTileTexture(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields,
                                 std::string& error);
// {"size"}: the default spot cookie, a size x size mip-mapped Alpha8 disc whose alpha eases from 1
// at the centre to 0 one texel inside the edge.
bool GenerateSoftSpotTexture(const nlohmann::ordered_json& arguments, nlohmann::ordered_json& fields,
                             std::string& error);
