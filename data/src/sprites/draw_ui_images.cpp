// draw_ui_images <output folder>
// Draws the images of the user-interface sprite sets as PNG files, at three pixels a layout
// unit. Each family of images is drawn by its own file below draw/.

#include "data/src/sprites/draw/ImageDrawing.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: draw_ui_images <output folder>\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    try {
        std::filesystem::create_directories(folder);
        zor::art::drawAllImageFamilies([&folder](const std::string& name, const zor::art::RgbaImage& image) {
            zor::spriteset::writePngFile((folder / (name + ".png")).string(), image);
        });
    } catch (const std::exception& error) {
        std::cerr << "draw_ui_images: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
