# RUN: %ruvo_x86 -quiet || true
