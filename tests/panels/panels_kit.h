// What the ImageWell, Placard and Separator tests share: the shipped plug-in
// in a fresh stand-in host and a model-versus-canvas pixel comparison.
#pragma once
#include "shipped_host.h"

#include <functional>
#include <string>

namespace panels {

// The colour a test paints the canvas with before a drawing: a pixel that
// still has it afterwards was left alone.
const COLORREF kUntouched = RGB(1, 2, 3);

// What a look should show at window point (x, y).
typedef std::function<COLORREF(int x, int y)> Model;

// Every canvas pixel against the model, through testkit::Differences (canvas
// coordinates; artifacts panels-<name>-got.png etc.). Empty when they agree.
std::string CompareCanvas(StandInHost &host, HostControl *c, const Model &model, const std::string &name);

}  // namespace panels

using ShippedPanels = ShippedHost;
