#version 120
// Glow pass inside mist: the scene fades to a violet haze with the mist strength `gap` at
// the camera; `alpha` is the layer's share of the composition.
uniform sampler2D scene;
uniform float gap;
uniform float alpha;

void main()
{
    vec4 texel = texture2D(scene, gl_TexCoord[0].st);
    float grey = dot(texel.rgb, vec3(0.3, 0.59, 0.11));
    vec3 haze = mix(texel.rgb, vec3(grey) * 0.6 + vec3(0.35, 0.25, 0.5), clamp(gap, 0.0, 1.0));
    gl_FragColor = vec4(haze * alpha, alpha) * gl_Color;
}
