#pragma once

#include <string>

namespace Velmora::App {

// The pages of the gallery: every widget, then each overlay above it.
enum class GalleryPage { Widgets, Popup, Waiting, Loading };

bool ParseGalleryPage(const std::string& name, GalleryPage& page);

// Builds the gallery scene into the active scene (the UI art must be loaded first) and opens
// the overlay of the page.
void BuildUiGallery(GalleryPage page);

}  // namespace Velmora::App
