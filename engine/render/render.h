#pragma once
// The whole render module.
#include "engine/render/camera.h"
#include "engine/render/lines.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/renderers.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
