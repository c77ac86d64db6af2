#pragma once
// ChangeColour: a terrain piece that lights up while a blueprint is over it.

#include "engine/core/component.h"
#include "engine/data/asset.h"
#include "engine/present/material.h"

namespace game {

class ChangeColour : public islet::Component {
    ISLET_COMPONENT(ChangeColour)
public:
    islet::AssetRef<islet::Material> startMaterial;
    islet::AssetRef<islet::Material> hoverMaterial;

    // Logs "Called" and puts the start material back.
    void SetBackToNormal();

    void OnTriggerEnter(const islet::Collider& other) override;
    void OnTriggerLeave(const islet::Collider& other) override;
    void OnTap() override;

private:
    void Show(const islet::AssetRef<islet::Material>& material);
};

}  // namespace game
