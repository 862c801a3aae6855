// ComponentRegistration: puts every component's class identifier in the class registry.
#pragma once

namespace quillmet {

// "Calvex.Calvex", the "Grivane.Plot…" classes and "Quenwick.Application". The application calls it
// once at start; tests call it before they create components by class identifier.
void RegisterComponents();

}  // namespace quillmet
