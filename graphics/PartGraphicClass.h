// PartGraphicClass: the part graphic as a creatable public class ("Quillmet.PartGraphic").
#pragma once

namespace quillmet {

void RegisterPartGraphicClass();

}  // namespace quillmet
