#pragma once

#include "platform/render/Renderer.h"

namespace testsupport {

// A renderer that draws nowhere but is not the null one, so the draw pass runs; it counts what
// reaches it.
struct CountingRenderer final : engine::Renderer {
    int frames = 0;  // frames ended (presented, in a window)
    int draws = 0;   // sprites and texts
    bool IsNull() const override { return false; }
    int Width() const override { return 1080; }
    int Height() const override { return 1920; }
    void BeginFrame(engine::Color) override {}
    void Draw(const engine::SpriteDraw&) override { ++draws; }
    void DrawText(const engine::TextDraw&) override { ++draws; }
    void SetClip(const engine::RectF*) override {}
    void EndFrame() override { ++frames; }
    bool SavePng(const std::filesystem::path&) override { return true; }
};

}  // namespace testsupport
