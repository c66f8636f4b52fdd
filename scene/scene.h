// Scene set-up, projection, the spinning cube and its controls.
#pragma once

void SetupScene();
void ResizeScene(int width, int height);
void RenderFrame();
void AdjustSpinSpeed(float delta);
void StepTexture(int delta);
