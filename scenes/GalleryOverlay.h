#pragma once

class GalleryPresenter;

// The developer builds' gallery over Main (see GalleryPresenter): every entry shows one
// component no flow opens, filled with sample data. A release build has none.
class GalleryOverlay {
public:
    // Builds the overlay, closed; none in a release build.
    static GalleryPresenter* Build();
};
