// One pass of a blur in both directions at once: four linearly filtered taps, u_blurUVDir
// away on each axis (in texture coordinates), averaged. A tap a fraction f of a texel away
// reads its neighbours by f, so one pass spreads a texel to its eight neighbours with the
// weights f/2 (edge) and f*f/4 (corner) and keeps (1 - f)^2 of it, a spread of f texels
// squared per axis; passes add up. With CLAMP_UV every tap stays inside u_uvClamp (left,
// top, right, bottom in texture coordinates), so a region of a larger texture never
// samples its neighbours. NUM_SAMPLES is not used: the taps are fixed.
uniform sampler2D u_texture;
uniform vec2 u_blurUVDir;
#ifdef CLAMP_UV
uniform vec4 u_uvClamp;
#endif

varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;

vec4 tap(vec2 offset)
{
    vec2 uv = v_texCoord + offset;
#ifdef CLAMP_UV
    uv = clamp(uv, u_uvClamp.xy, u_uvClamp.zw);
#endif
    return texture2D(u_texture, uv);
}

void main()
{
    vec2 d = u_blurUVDir;
    vec4 sum = tap(d) + tap(-d) + tap(vec2(d.x, -d.y)) + tap(vec2(-d.x, d.y));
    gl_FragColor = sum * 0.25 * v_color;
}
